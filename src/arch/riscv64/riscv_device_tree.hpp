#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arch/riscv64/riscv_rows.hpp"

// The device tree of a 64-bit RISC-V board: the root's compatible
// (NUL-separated, board first, SoC last: "starfive,visionfive-2-v1.3b\0
// starfive,jh7110\0") names the chip, a cpu node's names the core. Machines
// booted with ACPI have none: their cores are named by their ids alone.
namespace wafertop {

// The longest compatible property taken: more than any device tree has.
inline constexpr std::size_t DT_COMPATIBLE_MAX = 4096;

// The entries of a compatible property's bytes, in order; nothing for a
// property longer than DT_COMPATIBLE_MAX or with an entry that is empty or
// not printable ASCII without blanks.
std::optional<std::vector<std::string_view>> dt_compatible_entries(std::string_view property);

// The chip of the root's compatible: the last entry the chip table has.
// nullptr where none is, or the property cannot be read.
const riscv_chip_row* riscv_chip_of(std::optional<std::string_view> root_compatible);

// What the kernel prints as a processor's uarch: the first entry of its cpu
// node's compatible, where that is not plain "riscv".
std::optional<std::string> riscv_node_uarch(std::string_view cpu_compatible);

}  // namespace wafertop
