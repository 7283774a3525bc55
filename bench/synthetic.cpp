/*
 * Builds the synthetic machines the benchmarks replay, so that large systems can be timed without
 * owning one. One generator returns a CPUID table per logical processor, the other returns the
 * text of an AArch64 dump, which the raw dump benchmark parses before replaying it. Both number
 * processors consecutively and fill one package of THREADS_PER_PACKAGE before starting the next.
 * The output depends on the processor count alone, so runs are comparable.
 */
#include "synthetic.hpp"

#include <algorithm>
#include <iterator>

namespace wafertop::bench {
namespace {

constexpr uint32_t PACKAGE_SHIFT = 8;  // package IDs leave a gap above the 7 bits in use

// A descriptor of leaf 4: 32 KB, shared by `sharing` logical processors.
cpuid_regs cache_descriptor_row(uint32_t type, uint32_t level, uint32_t sharing) {
  // EAX holds the sharing count minus one from bit 14, so sharing must be at least 1. The other
  // fields are also stored minus one: 8 ways x 64-byte lines x 64 sets = 32768 bytes.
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
  // Every processor starts from the same leaves; only leaf 0xB differs, because it carries the
  // processor's own ID.
  std::vector<cpuid_table> cpus(n, common);
  const uint32_t per_package = std::min(n, THREADS_PER_PACKAGE);
  for (uint32_t i = 0; i < n; ++i) {
    // The first processor of the second package gets ID 1 << 8 = 256, whatever the package size,
    // so IDs are not contiguous across packages.
    const uint32_t id = ((i / THREADS_PER_PACKAGE) << PACKAGE_SHIFT) | (i % THREADS_PER_PACKAGE);
    cpus[i].set(0xB, 0, {1, 2, 0x100, id});                        // SMT level, shift 1
    cpus[i].set(0xB, 1, {PACKAGE_SHIFT, per_package, 0x201, id});  // core level
  }
  return cpus;
}

namespace {

// "first-last" of the package of processor k.
std::string package_list(uint32_t k, uint32_t n) {
  const uint32_t first = k / THREADS_PER_PACKAGE * THREADS_PER_PACKAGE;
  // The last package may be partly filled, so its range is cut at n - 1.
  const uint32_t last = std::min(n, first + THREADS_PER_PACKAGE) - 1;
  return std::to_string(first) + "-" + std::to_string(last);
}

// One cache of a processor as text; package_wide picks between the package's range and the
// processor alone as its sharers.
struct cache_index {
  const char* level;
  const char* type;
  const char* size;
  bool package_wide;
};

constexpr cache_index CACHE_INDEXES[] = {
    {"1", "Data", "64K", false},
    {"1", "Instruction", "64K", false},
    {"2", "Unified", "1024K", false},
    {"3", "Unified", "32768K", true},
};

// Appends one processor's block. The MIDR value appears both as a register and as a file, and the
// two must agree. Each processor is its own only thread sibling, so cores here have one thread.
void append_processor(std::string& out, uint32_t k, uint32_t n) {
  const std::string dir = "  file /sys/devices/system/cpu/cpu" + std::to_string(k) + "/";
  out += "CPU " + std::to_string(k) + ":\n";
  out += "  MIDR_EL1: 0x00000000410FD490\n";
  out += "  ID_AA64PFR0_EL1: 0x1101011100110011\n";
  out += "  ID_AA64ISAR0_EL1: 0x0221100110212120\n";
  for (std::size_t j = 0; j < std::size(CACHE_INDEXES); ++j) {
    const cache_index& c = CACHE_INDEXES[j];
    const std::string index = dir + "cache/index" + std::to_string(j) + "/";
    out += index + "level: " + c.level + "\n";
    out += index + "shared_cpu_list: " + (c.package_wide ? package_list(k, n) : std::to_string(k)) +
           "\n";
    out += index + "size: " + c.size + "\n";
    out += index + "type: " + c.type + "\n";
  }
  out += dir + "cpu_capacity: 1024\n";
  out += dir + "cpufreq/cpuinfo_max_freq: 3000000\n";
  out += dir + "cpufreq/scaling_driver: cppc_cpufreq\n";
  out += dir + "regs/identification/midr_el1: 0x00000000410fd490\n";
  out += dir + "topology/package_cpus_list: " + package_list(k, n) + "\n";
  out += dir + "topology/thread_siblings_list: " + std::to_string(k) + "\n";
}

}  // namespace

// Needs n of at least 1, since the online range ends at the unsigned n - 1.
std::string synthetic_aarch64_dump(uint32_t n) {
  std::string out =
      "wafertop v0.99 (Linux aarch64 build)\n"
      "A synthetic server\n\n"
      "  register or file                     value\n"
      "-----------------------------------------------------------------\n"
      "system:\n"
      "  hwcap: 0x00000000EFFFFFFF 0x000000000003F3FF\n"
      "  file /proc/device-tree/compatible: synthetic,server\\0\n"
      "  file /sys/devices/system/cpu/online: 0-" +
      std::to_string(n - 1) + "\n";
  // Each block has nearly the same length, so the dump grows linearly with n, which the 8192 to
  // 2048 time ratio relies on.
  for (uint32_t k = 0; k < n; ++k)
    append_processor(out, k, n);
  return out;
}

}  // namespace wafertop::bench
