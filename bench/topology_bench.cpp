// Times the topology probe on synthetic Intel systems with x2APIC topology
// (bench/synthetic.hpp), replayed from CPUID tables. The
// probe binds to every logical processor, so its cost per processor should not
// grow with the size of the system.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "arch/x86/caches.hpp"
#include "arch/x86/cpuid.hpp"
#include "arch/x86/topology.hpp"
#include "cli/output.hpp"
#include "platform/table_platform.hpp"
#include "synthetic.hpp"

namespace {

using namespace wafertop;

using bench::synthetic_system;
using bench::THREADS_PER_PACKAGE;

constexpr int REPEATS = 5;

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
