#pragma once

#include <cstdint>
#include <vector>

#include "platform/table_platform.hpp"

// Synthetic Intel systems with x2APIC topology, replayed from CPUID tables:
// packages of 64 cores with 2 threads each.
namespace wafertop::bench {

inline constexpr uint32_t THREADS_PER_PACKAGE = 128;

std::vector<cpuid_table> synthetic_system(uint32_t n);

}  // namespace wafertop::bench
