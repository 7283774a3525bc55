// Times the topology probe on synthetic Intel systems with x2APIC topology:
// packages of 64 cores with 2 threads each, replayed from CPUID tables. The
// probe binds to every logical processor, so its cost per processor should not
// grow with the size of the system.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cli/output.hpp"
#include "platform/table_platform.hpp"
#include "probe/caches.hpp"
#include "probe/cpuid.hpp"
#include "probe/topology.hpp"

namespace {

using namespace wafertop;

constexpr uint32_t THREADS_PER_PACKAGE = 128;
constexpr uint32_t PACKAGE_SHIFT = 8;  // package IDs leave a gap above the 7 bits in use
constexpr int REPEATS = 5;

// A descriptor of leaf 4: 32 KB, shared by `sharing` logical processors.
cpuid_regs cache_descriptor_row(uint32_t type, uint32_t level, uint32_t sharing) {
  return {type | (level << 5) | ((sharing - 1) << 14), (7u << 22) | 63u, 63, 0};
}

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

// Seconds of the fastest of REPEATS runs of probe_topology; nothing when it
// fails or counts wrongly.
std::optional<double> time_probe(uint32_t n) {
  install_platform(std::make_unique<table_platform>(synthetic_system(n)));
  cpu_record cpu;
  cpu.vendor = VENDOR_INTEL;
  cpu.max_std_level = cpuid_query(0, 0).eax;
  cpu.max_ext_level = cpuid_query(0x80000000, 0).eax;
  const std::optional<cache_record> caches = probe_caches(cpu);
  if (!caches) return std::nullopt;
  double best = 1e9;
  for (int r = 0; r < REPEATS; ++r) {
    cache_record cach = *caches;
    const auto start = std::chrono::steady_clock::now();
    const std::optional<topology_record> topo = probe_topology(cpu, cach);
    const auto stop = std::chrono::steady_clock::now();
    const uint32_t sockets = (n + THREADS_PER_PACKAGE - 1) / THREADS_PER_PACKAGE;
    if (!topo || topo->sockets != sockets || cach.L1d.num_caches != n / 2) return std::nullopt;
    best = std::min(best, std::chrono::duration<double>(stop - start).count());
  }
  return best;
}

}  // namespace

int main() {
  int status = 0;
  out_printf("%-20s %12s %16s\n", "logical processors", "total (ms)", "per processor (ns)");
  for (uint32_t n : {64u, 1024u, 8192u}) {
    const std::optional<double> seconds = time_probe(n);
    if (!seconds) {
      out_printf("%-20u probe failed or counted wrongly\n", n);
      status = 1;
      continue;
    }
    out_printf("%-20u %12.3f %16.1f\n", n, *seconds * 1e3, *seconds * 1e9 / n);
  }
  flush_stdout();
  return status;
}
