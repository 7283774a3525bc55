#pragma once

#include <cpuid.h>

#include <cstdint>

#include "platform/platform.hpp"

namespace wafertop {

// The cpuid instruction itself, for the hardware platforms.
inline cpuid_regs execute_cpuid(uint32_t leaf, uint32_t subleaf) {
  cpuid_regs r;
  __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
  return r;
}

}  // namespace wafertop
