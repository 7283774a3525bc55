// Register fields after the AMD APM volume 3, appendix E: leaves 80000008H,
// 8000001DH and 8000001EH.
#include "arch/x86/topology.hpp"

#include <algorithm>

#include "arch/x86/apic.hpp"
#include "arch/x86/caches.hpp"
#include "arch/x86/cpuid.hpp"
#include "arch/x86/hybrid.hpp"
#include "arch/x86/missing_leaf.hpp"
#include "arch/x86/subleaves.hpp"
#include "cli/diagnostics.hpp"
#include "probe/binding.hpp"
#include "probe/processor_walk.hpp"

namespace wafertop {
namespace {

bool intel_topology(const cpu_record& cpu, topology_record& topo, cache_record& cach) {
  if (cpu.max_std_level >= 4) return topology_from_apic(cpu, topo, cach);
  report_missing_leaf(cpu, {"topology information", 4});
  topo.physical_cores = topo.logical_cores = topo.smt_available = topo.smt_supported = 1;
  return true;
}

// logical_cores and smt_supported from leaves 0x80000008 and 0x8000001E.
void read_amd_counts(const cpu_record& cpu, topology_record& topo) {
  if (cpu.max_ext_level < 0x80000008) {
    report_missing_leaf(cpu, {"topology information", 0x80000008});
    topo.logical_cores = topo.smt_supported = 1;
    return;
  }
  // CPUID.80000008H:ECX[7:0] is the number of logical processors in the package - 1.
  topo.logical_cores = bits(cpuid_query(0x80000008, 0).ecx, 7, 0) + 1;
  if (cpu.max_ext_level >= 0x8000001E && cpu.topology_extensions) {
    // CPUID.8000001EH:EBX[9:8] is threads per core - 1.
    topo.smt_supported = bits(cpuid_query(0x8000001E, 0).ebx, 9, 8) + 1;
    return;
  }
  report_missing_leaf(
      cpu, {.what = "topology information", .leaf = 0x8000001E, .names_topology_extensions = true});
  topo.smt_supported = 1;
}

// A hybrid processor's facts, read on each processor in one walk; false when
// a binding was refused.
bool read_amd_processors(const cpu_record& cpu, topology_record& topo) {
  std::optional<std::vector<processor_record>> processors = walk_processors(
      topo.logical_total,
      [&cpu](int32_t i) { return processor_step{read_amd_processor_facts(cpu, i)}; });
  if (!processors) return false;
  topo.processors = std::move(*processors);
  return true;
}

// The counts per package are CPUID's, for the whole package whichever of its
// processors the process may use; the packages are counted over the processors
// online in the system (at least those the process may use), except on a
// processor with core types, whose counts are the walk's and so hold the
// processors it reached. The cores of a package are its logical processors
// divided by the threads a core can run, whether or not they run: when the
// operating system has switched SMT off, one thread of each core is online,
// and the package's logical processors that run are its cores.
bool amd_topology(const cpu_record& cpu, topology_record& topo, cache_record& cach) {
  read_amd_counts(cpu, topo);
  if (cpu.hybrid && !read_amd_processors(cpu, topo)) return false;
  const bool smt_off = topo.smt_supported > 1 && smt_switched_off_by_system();
  topo.smt_available = smt_off ? 1 : topo.smt_supported;
  topo.physical_cores = quotient_at_least_one(topo.logical_cores, topo.smt_supported);
  const auto counted =
      static_cast<uint32_t>(cpu.hybrid ? std::max(topo.logical_total, 0)
                                       : std::max(online_processor_total(), topo.logical_total));
  const uint32_t cores_online =
      smt_off || topo.smt_supported <= 1 ? counted : counted / topo.smt_supported;
  topo.sockets = quotient_at_least_one(cores_online, topo.physical_cores);
  // The caches' sharing counts hold every thread of a core, running or not.
  // Where the cache probe kept no descriptor (it failed, and said why), there
  // is nothing to share, and its descriptors are not read a second time.
  if (cach.level_count > 0) share_caches_amd(cpu, topo, cach);
  if (smt_off) topo.logical_cores = topo.physical_cores;
  return true;
}

// Counts one descriptor of leaf 0x8000001D for the whole system; false after an
// internal error.
bool share_one_cache(const cpuid_regs& r, uint32_t i, const topology_record& topo,
                     cache_record& cach) {
  // CPUID.(EAX=8000001DH,ECX=i):
  const uint32_t type = bits(r.eax, 4, 0);           // EAX[4:0] cache type
  const uint32_t level = bits(r.eax, 7, 5);          // EAX[7:5] cache level
  const uint32_t sharing = bits(r.eax, 25, 14) + 1;  // EAX[25:14] sharing processors - 1
  const cache_slot slot = place_cache(type, level);
  switch (slot.error) {
    case cache_slot_error::none:
      cach.level(slot.index).num_caches = topo.logical_cores / sharing * topo.sockets;
      return true;
    case cache_slot_error::unified_level:
      report_warning("Found unknown unified cache at level %d", static_cast<int>(level));
      return true;
    default:
      report_misplaced_cache(slot.error, type, level, i);
      return false;
  }
}

void guess_caches_amd(const cpu_record& cpu, const topology_record& topo, cache_record& cach) {
  report_missing_leaf(cpu, {.what = "topology information",
                            .leaf = 0x8000001D,
                            .names_topology_extensions = true,
                            .then = ". Guessing cache topology"});
  // One L1 pair and one L2 per core (K8, K10 and families 11h-14h alike), and
  // one L3 per package where there is an L3.
  const uint32_t cores = topo.physical_cores * topo.sockets;
  cach.L1i.num_caches = cach.L1d.num_caches = cach.L2.num_caches = cores;
  if (cach.L3.exists) cach.L3.num_caches = topo.sockets;
}

}  // namespace

bool share_caches_amd(const cpu_record& cpu, const topology_record& topo, cache_record& cach) {
  if (cpu.max_ext_level < 0x8000001D || !cpu.topology_extensions) {
    guess_caches_amd(cpu, topo, cach);
    return true;
  }
  return walk_subleaves(0x8000001D, [&](uint32_t i, const cpuid_regs& r) {
    if (bits(r.eax, 4, 0) == CACHE_NONE) return walk_step::end;
    return share_one_cache(r, i, topo, cach) ? walk_step::next : walk_step::fail;
  });
}

std::optional<topology_record> probe_topology(const cpu_record& cpu, cache_record& cach) {
  topology_record topo;
  topo.logical_total = logical_processor_total();
  bool found = false;
  switch (cpu.vendor) {
    case VENDOR_INTEL:
      found = intel_topology(cpu, topo, cach);
      break;
    case VENDOR_AMD:
      found = amd_topology(cpu, topo, cach);
      break;
    default:
      report_internal_error("Cant get topology because VENDOR is empty");
      break;
  }
  if (!found) return std::nullopt;
  return topo;
}

}  // namespace wafertop
