// Register fields after the Intel SDM volume 2A, CPUID (leaves 04H, 0BH, 16H and
// 1AH), and the AMD APM volume 3, appendix E (leaves 8000001DH and 80000026H).
#include "arch/x86/hybrid.hpp"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "arch/x86/apic.hpp"
#include "arch/x86/caches.hpp"
#include "arch/x86/cpuid.hpp"
#include "arch/x86/max_frequency.hpp"
#include "arch/x86/subleaves.hpp"
#include "machine/cache_groups.hpp"

namespace wafertop {
namespace {

constexpr std::size_t CORE_TYPES = 4;

// Core types, CPUID.1AH:EAX[31:24].
constexpr uint32_t INTEL_ATOM = 0x20;
constexpr uint32_t INTEL_CORE = 0x40;

// Performance cores first, unknown ones last.
constexpr std::size_t rank(core_type t) {
  switch (t) {
    case CORE_PERFORMANCE:
      return 0;
    case CORE_EFFICIENCY:
      return 1;
    case CORE_LOW_POWER:
      return 2;
    default:
      return 3;
  }
}
constexpr std::array<core_type, CORE_TYPES> RANKED = {CORE_PERFORMANCE, CORE_EFFICIENCY,
                                                      CORE_LOW_POWER, CORE_UNKNOWN};

// The descriptors of `leaf` (04H or 8000001DH) on the current processor; the
// sharing count (minus 1) is CPUID.(EAX=leaf,ECX=i):EAX[sharing_hi:14].
// Descriptors that belong nowhere were reported by the cache probe on the first
// processor; here they are passed over silently.
void read_own_caches(uint32_t leaf, unsigned sharing_hi, processor_record& p) {
  for (uint32_t i = 0; i < MAX_SUBLEAVES; ++i) {
    const cpuid_regs r = cpuid_query(leaf, i);
    const cache_descriptor d = decode_cache_descriptor(r);
    if (d.type == CACHE_NONE) return;
    const cache_slot slot = place_cache(d.type, d.level);
    if (slot.error == cache_slot_error::type) return;
    if (slot.error != cache_slot_error::none) continue;
    processor_cache& c = p.caches[slot.index];
    c.size = d.size;
    c.sharing_mask = id_mask(bits(r.eax, sharing_hi, 14) + 1).mask;
    c.exists = true;
  }
}

// CPUID.16H:EBX[15:0], the maximum frequency in MHz (the register taken whole);
// -1 for 0 or without the leaf.
int32_t read_max_mhz(const cpu_record& cpu) {
  if (cpu.max_std_level < 0x16) return -1;
  const auto mhz = static_cast<int32_t>(cpuid_query(0x16, 0).ebx);
  return mhz == 0 ? -1 : mhz;
}

core_type intel_core_type(uint32_t type, bool has_l3) {
  if (type == INTEL_CORE) return CORE_PERFORMANCE;
  if (type == INTEL_ATOM) return has_l3 ? CORE_EFFICIENCY : CORE_LOW_POWER;
  return CORE_UNKNOWN;
}

// CPUID.80000026H:EBX[31:28]: 0 performance, 1 efficiency, 2 low-power core.
core_type amd_core_type(uint32_t type) {
  if (type == 0) return CORE_PERFORMANCE;
  if (type == 1) return CORE_EFFICIENCY;
  if (type == 2) return CORE_LOW_POWER;
  return CORE_UNKNOWN;
}

using core_entry = std::pair<uint32_t, std::size_t>;  // (core number, processor index)

// Adds one core, the entries [first, last) of its processors with the first
// processor first, to its core type.
void add_core(const std::vector<processor_record>& processors,
              std::vector<core_entry>::const_iterator first,
              std::vector<core_entry>::const_iterator last,
              std::array<core_type_record, CORE_TYPES>& by_rank) {
  core_type_record& t = by_rank[rank(processors[first->second].core)];
  ++t.cores;
  for (auto e = first; e != last; ++e) {
    const processor_record& p = processors[e->second];
    ++t.threads;
    t.smt_supported = std::max(t.smt_supported, p.threads_per_core);
    if (p.max_mhz > t.max_mhz) {
      t.max_mhz = p.max_mhz;
      t.max_source = p.max_source;
    }
  }
}

}  // namespace

void read_intel_processor_facts(const cpu_record& cpu, int32_t i, bool x2apic,
                                processor_record& p) {
  if (x2apic) {
    // CPUID.(EAX=0BH,ECX=0):ECX[15:8] level type 1 (SMT), and EBX[15:0] its processors.
    const cpuid_regs r = cpuid_query(0xB, 0);
    if (bits(r.ecx, 15, 8) == 1) p.threads_per_core = bits(r.ebx, 15, 0);
  }
  // CPUID.(EAX=04H,ECX=i):EAX[25:14] is sharing - 1; eleven bits are taken.
  read_own_caches(4, 24, p);
  // CPUID.1AH:EAX[31:24] is the core type.
  if (cpu.max_std_level >= 0x1A)
    p.core = intel_core_type(bits(cpuid_query(0x1A, 0).eax, 31, 24), p.caches[INDEX_L3].exists);
  read_processor_clock(i, read_max_mhz(cpu), p);
}

processor_record read_amd_processor_facts(const cpu_record& cpu, int32_t i) {
  processor_record p;
  const cpuid_regs r = cpuid_query(0x80000026, 0);
  // CPUID.(EAX=80000026H,ECX=0):
  p.apic_id = r.edx;                            // EDX[31:0] x2APIC ID
  p.smt_mask = (1u << bits(r.eax, 4, 0)) - 1u;  // EAX[4:0] shift to the core ID
  p.threads_per_core = bits(r.ebx, 15, 0);      // EBX[15:0] processors of the core
  p.core = amd_core_type(bits(r.ebx, 31, 28));  // EBX[31:28] core type
  // CPUID.(EAX=8000001DH,ECX=i):EAX[25:14] is sharing - 1.
  if (cpu.max_ext_level >= 0x8000001D && cpu.topology_extensions)
    read_own_caches(0x8000001D, 25, p);
  read_processor_clock(i, read_max_mhz(cpu), p);
  return p;
}

std::vector<core_type_record> count_core_types(const std::vector<processor_record>& processors) {
  // Sorted: each core's processors in a row, its first processor first.
  std::vector<core_entry> cores;
  cores.reserve(processors.size());
  for (std::size_t i = 0; i < processors.size(); ++i)
    cores.emplace_back(processors[i].apic_id & ~processors[i].smt_mask, i);
  std::sort(cores.begin(), cores.end());
  std::array<core_type_record, CORE_TYPES> by_rank{};
  for (std::size_t i = 0; i < CORE_TYPES; ++i)
    by_rank[i].type = RANKED[i];
  for (auto first = cores.cbegin(); first != cores.cend();) {
    const uint32_t core = first->first;
    const auto last =
        std::find_if(first, cores.cend(), [core](const core_entry& e) { return e.first != core; });
    add_core(processors, first, last, by_rank);
    first = last;
  }
  std::vector<core_type_record> present;
  for (const core_type_record& t : by_rank)
    if (t.cores > 0) present.push_back(t);
  return present;
}

std::vector<cache_size_count> count_cache_sizes(const std::vector<processor_record>& processors,
                                                std::size_t level) {
  // Each processor's cache, known by its sharing mask and domain; a size
  // ranks with the best core type and the first processor among its caches.
  std::vector<found_cache> caches;
  for (std::size_t i = 0; i < processors.size(); ++i) {
    const processor_record& p = processors[i];
    const processor_cache& c = p.caches[level];
    if (!c.exists) continue;
    const uint64_t sharing =
        uint64_t{c.sharing_mask} << 32 | cache_domain(p.apic_id, c.sharing_mask);
    // The size is a count of bytes, read without sign.
    caches.push_back(
        found_cache{level, static_cast<uint32_t>(c.size), sharing, {rank(p.core), i, 0}});
  }
  std::vector<cache_size_count> sizes;
  for (const cache_entry& e : group_cache_sizes(caches, level, size_order::least))
    sizes.push_back(cache_size_count{static_cast<int32_t>(e.size_bytes), e.count});
  return sizes;
}

void count_hybrid_facts(topology_record& topo, cache_record& cach) {
  topo.core_types = count_core_types(topo.processors);
  for (std::size_t i = 0; i < cache_record::LEVELS; ++i) {
    cach.sizes[i] = count_cache_sizes(topo.processors, i);
    if (cach.sizes[i].empty()) continue;
    // The caches of the processors themselves replace the count made with the
    // first processor's descriptors, which other core types do not share; the
    // level's size is the performance cores' (a low-power E-core, which has no
    // L3 of its own, may be the first processor).
    uint32_t total = 0;
    for (const cache_size_count& c : cach.sizes[i])
      total += c.count;
    cache_level& level = cach.level(i);
    level.num_caches = total;
    level.size = cach.sizes[i].front().size;
    level.exists = true;
  }
}

}  // namespace wafertop
