#pragma once

#include <cstdint>

#include "platform/arm_registers.hpp"

// The MRS instruction itself, for the AArch64 hardware platform.
namespace wafertop {

// Reads register r on the processor the calling thread runs on. User space may
// read the identification registers only where the kernel emulates them
// (AT_HWCAP has HWCAP_CPUID): anywhere else the read traps (SIGILL), so the
// caller checks that bit first.
uint64_t execute_mrs(arm_register r);

}  // namespace wafertop
