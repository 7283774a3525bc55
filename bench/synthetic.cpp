#include "synthetic.hpp"

#include <algorithm>

namespace wafertop::bench {
namespace {

constexpr uint32_t PACKAGE_SHIFT = 8;  // package IDs leave a gap above the 7 bits in use

// A descriptor of leaf 4: 32 KB, shared by `sharing` logical processors.
cpuid_regs cache_descriptor_row(uint32_t type, uint32_t level, uint32_t sharing) {
  return {type | (level << 5) | ((sharing - 1) << 14), (7u << 22) | 63u, 63, 0};
}

}  // namespace

std::vector<cpuid_table> synthetic_system(uint32_t n) {
  cpuid_table common;
  // "GenuineIntel" in EBX, EDX, ECX; highest standard leaf 0xB.
  common.set(0, 0, {0xB, 0x756E6547, 0x6C65746E, 0x49656E69});
  common.set(0x80000000, 0, {0x80000008, 0, 0, 0});
  common.set(4, 0, cache_descriptor_row(1, 1, 2));
  common.set(4, 1, cache_descriptor_row(2, 1, 2));
  common.set(4, 2, cache_descriptor_row(3, 2, 2));
  common.set(4, 3, cache_descriptor_row(3, 3, THREADS_PER_PACKAGE));
  std::vector<cpuid_table> cpus(n, common);
  const uint32_t per_package = std::min(n, THREADS_PER_PACKAGE);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t id = ((i / THREADS_PER_PACKAGE) << PACKAGE_SHIFT) | (i % THREADS_PER_PACKAGE);
    cpus[i].set(0xB, 0, {1, 2, 0x100, id});                        // SMT level, shift 1
    cpus[i].set(0xB, 1, {PACKAGE_SHIFT, per_package, 0x201, id});  // core level
  }
  return cpus;
}

}  // namespace wafertop::bench
