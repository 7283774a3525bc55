// Register fields after the Intel SDM volume 2A, CPUID (leaf 04H), and the AMD
// APM volume 3, appendix E (leaves 80000005H, 80000006H and 8000001DH).
#include "arch/x86/caches.hpp"

#include "arch/x86/cpuid.hpp"
#include "arch/x86/missing_leaf.hpp"
#include "arch/x86/subleaves.hpp"
#include "cli/diagnostics.hpp"

namespace wafertop {
namespace {

// Marks the level present whatever its size, because a descriptor was found for it; the legacy
// path instead derives presence from a nonzero size.
void fill(cache_level& level, int32_t size) {
  level.size = size;
  level.exists = true;
}

// Keeps one descriptor of subleaf i; false after an internal error.
bool keep_descriptor(cache_record& cach, const cache_descriptor& d, uint32_t i) {
  const cache_slot slot = place_cache(d.type, d.level);
  switch (slot.error) {
    case cache_slot_error::none:
      fill(cach.level(slot.index), d.size);
      // Counts kept descriptors, not distinct levels: a second one for the same slot overwrites
      // the size and still adds one. read_leaf_4 in apic.cpp collects descriptors until it has
      // this many, so both must accept the same ones.
      ++cach.level_count;
      return true;
    // A unified cache outside levels 2 and 3, say level 4, is left out of the record and the
    // count, but the walk goes on.
    case cache_slot_error::unified_level:
      report_warning("Found unknown unified cache at level %d (size is %d bytes)",
                     static_cast<int>(d.level), d.size);
      return true;
    default:
      report_misplaced_cache(slot.error, d.type, d.level, i);
      return false;
  }
}

// Tries the descriptor leaf first and the two fixed leaves second. Once the descriptor leaf is
// chosen, a failure in it ends the probe with no result rather than falling back.
std::optional<cache_record> probe_amd_caches(const cpu_record& cpu) {
  cache_record cach;
  if (cpu.max_ext_level >= 0x8000001D && cpu.topology_extensions) {
    if (!walk_cache_leaf(cach, 0x8000001D)) return std::nullopt;
    return cach;
  }
  report_missing_leaf(
      cpu, {.what = "cache information", .leaf = 0x8000001D, .names_topology_extensions = true});
  // Leaf 80000006H is the higher of the two that the old method reads, so this one check covers
  // both.
  if (cpu.max_ext_level < 0x80000006) {
    report_missing_leaf(
        cpu, {.what = "cache information", .leaf = 0x80000006, .how = " using old method"});
    return std::nullopt;
  }
  report_warning("Fallback to old method using 0x%.8X and 0x%.8X", 0x80000005u, 0x80000006u);
  return legacy_amd_caches(cpuid_query(0x80000005, 0), cpuid_query(0x80000006, 0));
}

}  // namespace

cache_descriptor decode_cache_descriptor(const cpuid_regs& r) {
  cache_descriptor d;
  // CPUID.(EAX=04H,ECX=i), the same in CPUID.(EAX=8000001DH,ECX=i):
  d.type = bits(r.eax, 4, 0);                           // EAX[4:0] cache type
  d.level = bits(r.eax, 7, 5);                          // EAX[7:5] cache level
  const uint32_t ways = bits(r.ebx, 31, 22) + 1;        // EBX[31:22] ways - 1
  const uint32_t partitions = bits(r.ebx, 21, 12) + 1;  // EBX[21:12] partitions - 1
  const uint32_t line_size = bits(r.ebx, 11, 0) + 1;    // EBX[11:0] line size - 1
  const uint32_t sets = r.ecx + 1;                      // ECX[31:0] sets - 1
  // EBX fields of 7 ways, 0 partitions and 63 line size with 63 in ECX give 8 * 1 * 64 * 64 =
  // 32768 bytes. The product is unsigned, so it wraps instead of being undefined.
  d.size = static_cast<int32_t>(ways * partitions * line_size * sets);
  return d;
}

// Maps a type and level to a slot of the record. On an error the index is just a filler 0, so
// callers must test the error before using it.
cache_slot place_cache(uint32_t type, uint32_t level) {
  switch (type) {
    case CACHE_DATA:
      return level == 1 ? cache_slot{INDEX_L1D} : cache_slot{0, cache_slot_error::data_level};
    case CACHE_INSTRUCTION:
      return level == 1 ? cache_slot{INDEX_L1I}
                        : cache_slot{0, cache_slot_error::instruction_level};
    case CACHE_UNIFIED:
      if (level == 2) return cache_slot{INDEX_L2};
      if (level == 3) return cache_slot{INDEX_L3};
      return cache_slot{0, cache_slot_error::unified_level};
    default:
      return cache_slot{0, cache_slot_error::type};
  }
}

void report_misplaced_cache(cache_slot_error error, uint32_t type, uint32_t level, uint32_t i) {
  const int lvl = static_cast<int>(level);
  switch (error) {
    case cache_slot_error::data_level:
      report_internal_error("Found data cache at level %d (expected 1)", lvl);
      return;
    case cache_slot_error::instruction_level:
      report_internal_error("Found instruction cache at level %d (expected 1)", lvl);
      return;
    case cache_slot_error::type:
      report_internal_error("Unknown cache type %d with level %d found at i=%d",
                            static_cast<int>(type), lvl, static_cast<int>(i));
      return;
    case cache_slot_error::none:
    case cache_slot_error::unified_level:
      return;  // placed, or only a warning, which each caller words itself
  }
}

// Fills the record one subleaf at a time until a descriptor of type none. After a failure the
// record may be partly filled, which is why the probes return nothing instead of it.
bool walk_cache_leaf(cache_record& cach, uint32_t leaf) {
  return walk_subleaves(leaf, [&cach](uint32_t i, const cpuid_regs& r) {
    const cache_descriptor d = decode_cache_descriptor(r);
    if (d.type == CACHE_NONE) return walk_step::end;
    return keep_descriptor(cach, d, i) ? walk_step::next : walk_step::fail;
  });
}

// Builds the record from fixed register fields, without descriptors. An L1d field of 32 becomes
// 32768 bytes, and an L3 field of 16 becomes 16 * 512 KiB = 8 MiB.
cache_record legacy_amd_caches(const cpuid_regs& leaf5, const cpuid_regs& leaf6) {
  constexpr uint32_t KIB = 1024;
  cache_record cach;
  // L1d CPUID.80000005H:ECX[31:24] and L1i EDX[31:24], L2 CPUID.80000006H:ECX[31:16],
  // in KiB; L3 CPUID.80000006H:EDX[31:18], in 512-KiB units. The products wrap
  // modulo 2^32 for an implausible field rather than overflow.
  cach.L1d.size = static_cast<int32_t>(bits(leaf5.ecx, 31, 24) * KIB);
  cach.L1i.size = static_cast<int32_t>(bits(leaf5.edx, 31, 24) * KIB);
  cach.L2.size = static_cast<int32_t>(bits(leaf6.ecx, 31, 16) * KIB);
  cach.L3.size = static_cast<int32_t>(bits(leaf6.edx, 31, 18) * 512 * KIB);
  // Runs after all four sizes are set, since a level exists here only if its size is above zero.
  for (std::size_t i = 0; i < cache_record::LEVELS; ++i) {
    cache_level& level = cach.level(i);
    level.exists = level.size > 0;
  }
  cach.level_count = cach.L3.exists ? 4 : 3;
  return cach;
}

std::optional<cache_record> probe_caches(const cpu_record& cpu) {
  switch (cpu.vendor) {
    case VENDOR_INTEL: {
      // Intel processors answer a leaf above their maximum with data of another leaf, which would
      // be decoded as if it described caches.
      if (cpu.max_std_level < 4) {
        report_missing_leaf(cpu, {"cache information", 4});
        return std::nullopt;
      }
      cache_record cach;
      if (!walk_cache_leaf(cach, 4)) return std::nullopt;
      return cach;
    }
    case VENDOR_AMD:
      return probe_amd_caches(cpu);
    // Other vendors get no result and no message from here.
    default:
      return std::nullopt;
  }
}

}  // namespace wafertop
