#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The checks of the values Linux gives about a 64-bit RISC-V processor: each
// one is untrusted, and one that fails its check is unknown.
namespace wafertop {

// An isa line longer than this is not used (the kernel's full list of
// extensions is well below a kilobyte).
inline constexpr std::size_t RISCV_ISA_LINE_MAX = 4096;

// vlenb (VLEN / 8) as the V extension allows it: a power of two from 4 bytes
// (Zve32x's 32-bit minimum) to 8192 (VLEN's 65536-bit maximum).
constexpr std::optional<uint32_t> usable_vlenb(std::optional<uint64_t> vlenb) {
  if (!vlenb || *vlenb < 4 || *vlenb > 8192 || (*vlenb & (*vlenb - 1)) != 0) return std::nullopt;
  return static_cast<uint32_t>(*vlenb);
}

// Whether an isa line may be read: not empty, at most RISCV_ISA_LINE_MAX bytes,
// and only lower-case letters, digits and '_', as the kernel prints it.
constexpr bool usable_isa_line(std::string_view line) {
  if (line.empty() || line.size() > RISCV_ISA_LINE_MAX) return false;
  for (const char c : line)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// A riscv_hwprobe value: all ones is the kernel's "the CPUs asked about do not
// agree", or a value no kernel gives: unknown.
constexpr std::optional<uint64_t> known_hwprobe_value(std::optional<uint64_t> value) {
  if (!value || *value == ~uint64_t{0}) return std::nullopt;
  return value;
}

}  // namespace wafertop
