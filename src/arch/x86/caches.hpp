#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "arch/x86/cpu_record.hpp"
#include "platform/platform.hpp"

namespace wafertop {

// Sizes and existence of L1i, L1d, L2, L3 from leaf 4 (Intel), leaf 0x8000001D
// (AMD with topology extensions) or leaves 0x80000005/6 (older AMD). The counts
// (num_caches) are left to the topology probe.
std::optional<cache_record> probe_caches(const cpu_record& cpu);

// The index of each level in cache_record::level and processor_record::caches.
inline constexpr std::size_t INDEX_L1I = 0;
inline constexpr std::size_t INDEX_L1D = 1;
inline constexpr std::size_t INDEX_L2 = 2;
inline constexpr std::size_t INDEX_L3 = 3;

// Cache types, CPUID.(EAX=04H,ECX=i):EAX[4:0] and CPUID.(EAX=8000001DH,ECX=i):EAX[4:0].
enum cache_type : uint32_t {
  CACHE_NONE = 0,
  CACHE_DATA = 1,
  CACHE_INSTRUCTION = 2,
  CACHE_UNIFIED = 3,
};

// One subleaf of leaf 4 or 0x8000001D (both share this layout).
struct cache_descriptor {
  uint32_t type = CACHE_NONE;
  uint32_t level = 0;
  int32_t size = 0;  // bytes; the product wraps modulo 2^32 like the hardware field math
};
cache_descriptor decode_cache_descriptor(const cpuid_regs& r);

// Where a descriptor of the given type and level belongs among the four levels
// of cache_record::level(), or why it belongs nowhere.
enum class cache_slot_error { none, data_level, instruction_level, unified_level, type };
struct cache_slot {
  std::size_t index = 0;  // valid when error is none
  cache_slot_error error = cache_slot_error::none;
};
cache_slot place_cache(uint32_t type, uint32_t level);

// The internal error for a descriptor of subleaf i that belongs nowhere: a data
// or instruction cache above level 1, or an unknown type.
void report_misplaced_cache(cache_slot_error error, uint32_t type, uint32_t level, uint32_t i);

// Fills `cach` from the descriptors of `leaf` (4 or 0x8000001D); false after a
// descriptor it cannot place (reported as an internal error).
bool walk_cache_leaf(cache_record& cach, uint32_t leaf);

// The sizes of leaves 0x80000005 (L1) and 0x80000006 (L2, L3) of older AMD.
cache_record legacy_amd_caches(const cpuid_regs& leaf5, const cpuid_regs& leaf6);

}  // namespace wafertop
