#include "linux/cpu_list_checks.hpp"

#include <algorithm>
#include <map>

namespace wafertop {

bool own_list_usable(const std::optional<cpu_ranges>& list, uint64_t cpu,
                     const std::optional<cpu_ranges>& online) {
  if (!list || !list->contains(cpu)) return false;
  return !online || list->within(*online);
}

std::vector<bool> lists_agree(std::span<const cpu_ranges> lists, std::span<const uint64_t> cpus) {
  std::vector<uint64_t> sorted(cpus.begin(), cpus.end());
  std::sort(sorted.begin(), sorted.end());
  // A list agrees where every processor it names gives it: as many give it
  // as it names (each distinct list counted once, however many give it).
  std::map<cpu_ranges, std::size_t> givers;
  const std::size_t n = std::min(lists.size(), cpus.size());
  for (std::size_t i = 0; i < n; ++i)
    if (lists[i].contains(cpus[i])) ++givers[lists[i]];
  std::map<cpu_ranges, bool> agreeing;
  for (const auto& [list, count] : givers)
    agreeing.emplace(list, list.count_among(sorted) == count);
  std::vector<bool> agreed(lists.size(), false);
  for (std::size_t i = 0; i < n; ++i)
    agreed[i] = lists[i].contains(cpus[i]) && agreeing[lists[i]];
  return agreed;
}

}  // namespace wafertop
