#pragma once

#include <cstdint>

#include "platform/platform.hpp"

// The architectures a report line or a JSON member stands on.
namespace wafertop {

using architecture_set = uint8_t;

constexpr architecture_set on(machine_architecture a) {
  return static_cast<architecture_set>(1u << static_cast<unsigned>(a));
}

inline constexpr architecture_set ON_X86 = on(machine_architecture::x86_64);
inline constexpr architecture_set ON_AARCH64 = on(machine_architecture::aarch64);
inline constexpr architecture_set ON_RISCV64 = on(machine_architecture::riscv64);
// The Linux architectures without CPUID, whose vector units the SIMD line shows.
inline constexpr architecture_set ON_ARM_RISCV = ON_AARCH64 | ON_RISCV64;
inline constexpr architecture_set ON_EVERY = 0xFF;

constexpr bool includes(architecture_set set, machine_architecture a) {
  return (set & on(a)) != 0;
}

}  // namespace wafertop
