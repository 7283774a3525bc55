// Register fields after the Intel SDM volume 2A, CPUID: leaves 01H, 04H and 0BH.
#include "arch/x86/apic.hpp"

#include <algorithm>
#include <bit>

#include "arch/x86/caches.hpp"
#include "arch/x86/cpuid.hpp"
#include "arch/x86/hybrid.hpp"
#include "arch/x86/max_frequency.hpp"
#include "arch/x86/missing_leaf.hpp"
#include "arch/x86/subleaves.hpp"
#include "cli/diagnostics.hpp"
#include "probe/processor_walk.hpp"

namespace wafertop {
namespace {

// Level types, CPUID.(EAX=0BH,ECX=i):ECX[15:8].
constexpr uint32_t LEVEL_SMT = 1;
constexpr uint32_t LEVEL_CORE = 2;

// Shifts and masks defined for every count of bits a register can hold.
constexpr uint32_t low_bits(uint32_t n) {
  return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u;
}
constexpr uint32_t shift_left(uint32_t v, uint32_t n) {
  return n >= 32 ? 0 : v << n;
}
constexpr uint32_t shift_right(uint32_t v, uint32_t n) {
  return n >= 32 ? 0 : v >> n;
}

// The descriptors of CPUID.(EAX=04H,ECX=i) on the current processor that the
// cache probe kept (`kept` of them, each of a level), in subleaf order.
std::vector<cpuid_regs> read_leaf_4(uint32_t kept) {
  std::vector<cpuid_regs> rows;
  rows.reserve(kept);
  for (uint32_t i = 0; rows.size() < kept && i < MAX_SUBLEAVES; ++i) {
    const cpuid_regs r = cpuid_query(4, i);
    const cache_descriptor d = decode_cache_descriptor(r);
    if (d.type == CACHE_NONE) break;
    if (place_cache(d.type, d.level).error == cache_slot_error::none) rows.push_back(r);
  }
  return rows;
}

// How many different numbers `number` gives the APIC IDs of the processors.
template <typename Number>
uint32_t count_numbers(const std::vector<processor_record>& processors,
                       std::vector<uint32_t>& scratch, Number number) {
  scratch.resize(processors.size());
  std::transform(processors.begin(), processors.end(), scratch.begin(),
                 [&number](const processor_record& p) { return number(p.apic_id); });
  return count_distinct(scratch);
}

}  // namespace

std::optional<uint32_t> highest_bit(uint64_t value) {
  if (value == 0) return std::nullopt;
  return static_cast<uint32_t>(std::bit_width(value)) - 1;
}

id_bits id_mask(uint32_t count) {
  const uint64_t items = count == 0 ? 1 : count;
  const uint32_t width = highest_bit(2 * items - 1).value_or(0);
  return {low_bits(width), width};
}

std::vector<cpuid_regs> read_leaf_0b() {
  std::vector<cpuid_regs> subleaves;
  walk_subleaves(0xB, [&subleaves](uint32_t, const cpuid_regs& r) {
    if (r.ebx == 0) return walk_step::end;
    subleaves.push_back(r);
    return walk_step::next;
  });
  return subleaves;
}

bool masks_from_leaf_0b(const std::vector<cpuid_regs>& subleaves, apic_record& apic,
                        topology_record& topo) {
  bool smt_seen = false;
  bool core_seen = false;
  uint32_t core_and_smt_mask = 0;
  for (const cpuid_regs& r : subleaves) {
    const uint32_t type = bits(r.ecx, 15, 8);  // CPUID.(EAX=0BH,ECX=i):ECX[15:8] level type
    // CPUID.(EAX=0BH,ECX=i):EAX[4:0] is the shift to the next level's ID;
    // bits 11-0 are taken.
    const uint32_t shift = bits(r.eax, 11, 0);
    const uint32_t level_mask = low_bits(shift);
    if (type == LEVEL_SMT) {
      apic.smt_mask = level_mask;
      apic.smt_width = shift;
      // CPUID.(EAX=0BH,ECX=i):EBX[15:0] logical processors at this level
      topo.smt_supported = bits(r.ebx, 15, 0);
      smt_seen = true;
    } else if (type == LEVEL_CORE) {
      core_and_smt_mask = level_mask;
      apic.pkg_shift = shift;
      apic.pkg_mask = ~level_mask;
      core_seen = true;
    } else {
      report_error("Found invalid level when querying topology: %d", static_cast<int>(type));
    }
  }
  if (!smt_seen) {
    report_error("SMT level was not found when querying topology");
    return false;
  }
  if (core_seen) {
    apic.core_mask = apic.smt_mask ^ core_and_smt_mask;
  } else {
    apic.core_mask = 0;
    apic.pkg_shift = apic.smt_width;
    apic.pkg_mask = ~apic.smt_mask;
  }
  return true;
}

void masks_from_legacy_leaves(uint32_t leaf1_ebx, uint32_t leaf4_eax, apic_record& apic) {
  const uint32_t logical_ids = bits(leaf1_ebx, 23, 16);   // CPUID.01H:EBX[23:16] IDs per package
  const uint32_t core_ids = bits(leaf4_eax, 31, 26) + 1;  // CPUID.(EAX=04H,ECX=0):EAX[31:26] + 1
  // Fewer logical IDs than core IDs (or a reserved 0 without HTT) leaves no
  // SMT bits: id_mask numbers a count of 0 like a count of 1.
  const id_bits smt = id_mask(logical_ids / core_ids);
  const id_bits core = id_mask(core_ids);
  apic.smt_mask = smt.mask;
  apic.smt_width = smt.width;
  apic.core_mask = shift_left(core.mask, smt.width);
  apic.pkg_shift = core.width + smt.width;
  apic.pkg_mask = ~(apic.core_mask | apic.smt_mask);
}

std::vector<cache_sharing> cache_masks_from_leaf_4(const std::vector<cpuid_regs>& descriptors) {
  std::vector<cache_sharing> masks;
  masks.reserve(descriptors.size());
  for (const cpuid_regs& r : descriptors) {
    const cache_descriptor d = decode_cache_descriptor(r);
    const cache_slot slot = place_cache(d.type, d.level);
    if (slot.error != cache_slot_error::none) continue;
    // CPUID.(EAX=04H,ECX=i):EAX[25:14] is sharing - 1; eleven bits are taken.
    const uint32_t sharing = bits(r.eax, 24, 14) + 1;
    masks.push_back({slot.index, id_mask(sharing).mask});
  }
  return masks;
}

uint32_t read_apic_id(bool x2apic) {
  if (x2apic) return cpuid_query(0xB, 0).edx;  // CPUID.(EAX=0BH,ECX=0):EDX x2APIC ID
  return bits(cpuid_query(1, 0).ebx, 31, 24);  // CPUID.01H:EBX[31:24] initial APIC ID
}

std::optional<std::vector<processor_record>> collect_apic_ids(const cpu_record& cpu, int32_t n,
                                                              bool x2apic, uint32_t smt_mask) {
  return walk_processors(n, [&cpu, x2apic, smt_mask](int32_t i) {
    processor_record p;
    p.apic_id = read_apic_id(x2apic);
    p.smt_mask = smt_mask;
    if (cpu.hybrid) {
      read_intel_processor_facts(cpu, i, x2apic, p);
    } else if (cpu.frequency.max_mhz <= 0) {
      p.clock = read_os_clock(i);
    }
    return processor_step{p};
  });
}

uint32_t package_number(uint32_t apic_id, const apic_record& apic) {
  return shift_right(apic_id & apic.pkg_mask, apic.pkg_shift);
}

uint32_t smt_number(uint32_t apic_id, const apic_record& apic) {
  return apic_id & apic.smt_mask;
}

uint32_t core_number(uint32_t apic_id, const apic_record& apic) {
  return apic_id & ~apic.smt_mask;
}

uint32_t cache_domain(uint32_t apic_id, uint32_t cache_mask) {
  return apic_id & ~cache_mask;
}

uint32_t count_distinct(std::vector<uint32_t>& values) {
  std::sort(values.begin(), values.end());
  return static_cast<uint32_t>(std::unique(values.begin(), values.end()) - values.begin());
}

void count_ids(const std::vector<processor_record>& processors, const apic_record& apic,
               topology_record& topo, cache_record& cach) {
  std::vector<uint32_t> scratch;
  topo.sockets =
      count_numbers(processors, scratch, [&apic](uint32_t id) { return package_number(id, apic); });
  topo.smt_available =
      count_numbers(processors, scratch, [&apic](uint32_t id) { return smt_number(id, apic); });
  // The processors counted and their distinct cores, whichever threads of a
  // core the process may use.
  const uint32_t cores =
      count_numbers(processors, scratch, [&apic](uint32_t id) { return core_number(id, apic); });
  topo.logical_cores =
      quotient_at_least_one(static_cast<uint32_t>(processors.size()), topo.sockets);
  topo.physical_cores = quotient_at_least_one(cores, topo.sockets);
  // Each descriptor counts the caches of its own level and type; a level
  // without one keeps its count.
  for (const cache_sharing& c : apic.cache_masks) {
    const uint32_t mask = c.mask;
    cach.level(c.level).num_caches =
        count_numbers(processors, scratch, [mask](uint32_t id) { return cache_domain(id, mask); });
  }
}

bool topology_from_apic(const cpu_record& cpu, topology_record& topo, cache_record& cach) {
  std::vector<cpuid_regs> leaf_0b;
  if (cpu.max_std_level >= 0xB) leaf_0b = read_leaf_0b();
  const bool x2apic = !leaf_0b.empty();
  const std::vector<cpuid_regs> leaf_4 = read_leaf_4(cach.level_count);
  apic_record& apic = topo.apic;
  if (x2apic) {
    if (!masks_from_leaf_0b(leaf_0b, apic, topo)) return false;
  } else {
    masks_from_legacy_leaves(cpuid_query(1, 0).ebx, cpuid_query(4, 0).eax, apic);
  }
  apic.cache_masks = cache_masks_from_leaf_4(leaf_4);
  std::optional<std::vector<processor_record>> processors =
      collect_apic_ids(cpu, topo.logical_total, x2apic, apic.smt_mask);
  if (!processors) return false;
  topo.processors = std::move(*processors);
  count_ids(topo.processors, apic, topo, cach);
  if (!x2apic) {
    report_missing_leaf(cpu, {"SMT", 0xB});
    topo.smt_supported = topo.smt_available;
  }
  return true;
}

uint32_t quotient_at_least_one(uint32_t a, uint32_t b) {
  const uint32_t q = b == 0 ? a : a / b;
  return q == 0 ? 1 : q;
}

}  // namespace wafertop
