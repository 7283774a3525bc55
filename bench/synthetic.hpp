#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/table_platform.hpp"

// Synthetic Intel systems with x2APIC topology, replayed from CPUID tables:
// packages of 64 cores with 2 threads each.
namespace wafertop::bench {

inline constexpr uint32_t THREADS_PER_PACKAGE = 128;

std::vector<cpuid_table> synthetic_system(uint32_t n);

// The dump of an AArch64 server of n logical processors in packages of
// THREADS_PER_PACKAGE, each with its registers, its identification, capacity,
// cpufreq and topology files and four cache indexes (the last shared by its
// package), in the format of `--raw`.
std::string synthetic_aarch64_dump(uint32_t n);

}  // namespace wafertop::bench
