#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "arch/riscv64/riscv_core_kind.hpp"
#include "arch/riscv64/riscv_isa.hpp"
#include "arch/riscv64/riscv_processor.hpp"
#include "arch/riscv64/riscv_vector.hpp"

// What a 64-bit RISC-V machine is, from what Linux tells about it: its chip,
// its kinds of core with their names, its instruction set and its vector unit.
namespace wafertop {

struct riscv_kind_count {
  riscv_kind kind;
  riscv_core_name name;
  std::size_t processors = 0;
};

struct riscv_machine {
  const riscv_chip_row* chip = nullptr;        // the device tree's SoC, where the table has it
  std::vector<riscv_kind_count> kinds;         // in the order of their first processor
  std::vector<std::size_t> kind_of_processor;  // processor i's index in kinds
  riscv_common_isa isa;
  std::optional<std::string> isa_text;  // "RV64GCBV"; nothing where no source gave it
  riscv_simd simd;
};

// The machine of `processors` (each one's record, whatever it holds: under the
// emulator nothing but its number) and the system's facts.
riscv_machine riscv_machine_of(std::span<const riscv_processor> processors,
                               const riscv_system& system);

// Whether vlenb is to be read: the vector is RVV 1.0 (riscv_hwprobe's IMA_V, or
// a "v" that is not T-Head's older vector, which has no vlenb).
bool riscv_wants_vlenb(std::span<const riscv_processor> processors, const riscv_system& system);

}  // namespace wafertop
