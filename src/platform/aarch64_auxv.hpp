#pragma once

#include <cstdint>

// The auxiliary vector the kernel hands the process. Its own file: the C
// library's <sys/auxv.h> on AArch64 defines HWCAP_* as macros, which would
// replace the names of platform/arm_registers.hpp.
namespace wafertop {

inline constexpr unsigned long AUXV_HWCAP = 16;
inline constexpr unsigned long AUXV_HWCAP2 = 26;

// getauxval(type): 0 where the vector has no such entry.
uint64_t auxiliary_vector_entry(unsigned long type);

}  // namespace wafertop
