#include "machine/cache_groups.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace wafertop {
namespace {

struct size_group {
  uint64_t bytes;
  uint32_t count;
  std::array<uint64_t, 3> order;
};

// The least of two keys, key by key (each taken alone, as a size whose
// caches sit on several kinds of core ranks with its best kind and its first
// processor).
std::array<uint64_t, 3> least_of(const std::array<uint64_t, 3>& a,
                                 const std::array<uint64_t, 3>& b) {
  return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::min(a[2], b[2])};
}

}  // namespace

std::vector<cache_entry> group_cache_sizes(std::span<const found_cache> caches, std::size_t level,
                                           size_order rule) {
  std::set<uint64_t> seen;  // the caches of the level counted already
  std::vector<size_group> groups;
  for (const found_cache& c : caches) {
    if (c.level != level || c.size_bytes == 0 || !seen.insert(c.sharing).second) continue;
    auto g = std::find_if(groups.begin(), groups.end(),
                          [&c](const size_group& x) { return x.bytes == c.size_bytes; });
    if (g == groups.end()) {
      groups.push_back(size_group{c.size_bytes, 1, c.order});
      continue;
    }
    ++g->count;
    if (rule == size_order::least) g->order = least_of(g->order, c.order);
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const size_group& a, const size_group& b) { return a.order < b.order; });
  std::vector<cache_entry> entries;
  entries.reserve(groups.size());
  for (const size_group& g : groups)
    entries.push_back(cache_entry{g.bytes, g.count});
  return entries;
}

}  // namespace wafertop
