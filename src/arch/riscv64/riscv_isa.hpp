#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arch/riscv64/riscv_processor.hpp"

// The instruction set of a 64-bit RISC-V machine: the single-letter
// extensions, which the ISA line shows ("RV64GCBV"), and the multi-letter
// ones, which JSON lists.
namespace wafertop {

// The single letters the ISA line shows, in the order the ISA manual gives
// them (the others, such as an old kernel's "s" and "u", are not shown).
inline constexpr std::string_view RISCV_LETTER_ORDER = "imafdqlcbkjtpvh";

// A letter's bit in a set of letters, as AT_HWCAP numbers them: letter - 'a'.
constexpr uint32_t riscv_letter(char c) {
  return c >= 'a' && c <= 'z' ? uint32_t{1} << (c - 'a') : 0;
}

// What one isa line names.
struct riscv_isa_extensions {
  uint32_t letters = 0;            // "g" counts as i, m, a, f and d
  std::vector<std::string> multi;  // in the line's order, each once
};

// An isa line read ("rv64imafdcv_zicbom_zicboz"): "rv64", the single letters,
// then the '_'-separated multi-letter extensions. Nothing for a line that does
// not start with "rv64" or that may not be used (usable_isa_line).
std::optional<riscv_isa_extensions> parse_riscv_isa_line(std::string_view line);

// Where the extensions every processor has were found.
enum class riscv_isa_source : uint8_t { none, isa_lines, hwprobe, hwcap };

struct riscv_common_isa {
  riscv_isa_source source = riscv_isa_source::none;
  uint32_t letters = 0;            // with b where Zba, Zbb and Zbs are all there
  std::vector<std::string> multi;  // from the isa lines alone, in the first line's order
};

// The extensions every processor has, from the first source that gives them:
// the isa lines of /proc/cpuinfo (of the processors that have a usable one);
// else riscv_hwprobe where every processor answers BASE_BEHAVIOR and IMA_EXT_0
// (IMA; F and D, C, V, Zba, Zbb, Zbs); else AT_HWCAP's letters.
riscv_common_isa riscv_common_extensions(std::span<const riscv_processor> processors,
                                         std::optional<uint64_t> hwcap);

// The ISA line: "RV64", then "G" where I, M, A, F and D are all there (Linux's
// user ABI has Zicsr and Zifencei, which kernels print only lately), then the
// other letters in RISCV_LETTER_ORDER, with "V" where the vector is the
// ratified one (`vector_1_0`) and never for T-Head's older vector. Nothing
// where no source gave the extensions.
std::optional<std::string> riscv_isa_text(const riscv_common_isa& isa, bool vector_1_0);

}  // namespace wafertop
