#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/facts.hpp"

// The caches of a level, grouped: every architecture lists the distinct
// caches it found (one per level, type and set of processors served) and
// gets each size once, with how many caches have it, in the order the
// architecture's rule gives.
namespace wafertop {

// Whether a cache of that many bytes can be: 1 KiB to 1 TiB. A size outside
// is no size.
constexpr bool cache_size_in_range(uint64_t bytes) {
  return bytes >= (uint64_t{1} << 10) && bytes <= (uint64_t{1} << 40);
}

// One cache as found.
struct found_cache {
  std::size_t level = 0;    // the report's level: 0 L1i, 1 L1d, 2 L2, 3 L3
  uint64_t size_bytes = 0;  // 0: no size known (left out)
  // Equal for the same cache of the level, different for any other: the set
  // of processors it serves, as the architecture names it.
  uint64_t sharing = 0;
  // What orders its size among the level's sizes, compared in turn, the
  // lowest first (a kind of core's rank, a processor's number, ...).
  std::array<uint64_t, 3> order{};
};

// Which cache of a size gives the size its place.
enum class size_order : uint8_t {
  first_found,  // the first of the list that has the size
  least,        // the least of the order keys of all that have it, key by key
};

// The sizes of the level, each once with its count of distinct caches, in the
// order of their keys (equal keys: in the order found).
std::vector<cache_entry> group_cache_sizes(std::span<const found_cache> caches, std::size_t level,
                                           size_order rule);

}  // namespace wafertop
