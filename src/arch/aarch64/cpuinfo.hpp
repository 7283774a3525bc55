#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

// MIDR_EL1 of each processor as /proc/cpuinfo gives it on AArch64 Linux.
namespace wafertop {

// The processors' MIDR_EL1 values by the system's CPU number, from the
// "CPU implementer", "CPU variant", "CPU part" and "CPU revision" lines of each
// "processor : N" entry. Bits [19:16] are 0xF, whatever "CPU architecture"
// says. Kernels before 4.x print these fields once, after the list of
// processors: they then stand for every processor listed. A processor without
// an implementer and a part has no value.
std::map<std::size_t, uint64_t> cpuinfo_midrs(std::string_view cpuinfo);

}  // namespace wafertop
