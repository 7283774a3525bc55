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
  // as it names.
  std::map<cpu_ranges, std::size_t> givers;
  for (std::size_t i = 0; i < lists.size() && i < cpus.size(); ++i)
    if (lists[i].contains(cpus[i])) ++givers[lists[i]];
  std::vector<bool> agreed(lists.size(), false);
  for (std::size_t i = 0; i < lists.size() && i < cpus.size(); ++i) {
    const auto it = givers.find(lists[i]);
    agreed[i] = lists[i].contains(cpus[i]) && it != givers.end() &&
                lists[i].count_among(sorted) == it->second;
  }
  return agreed;
}

}  // namespace wafertop
