/*
 * Decides which CPU lists may be used for counting, for thread siblings and for caches alike. Both
 * functions first collect the lists that pass own_list_usable into own_lists, then have
 * lists_agree compare them, and carry each verdict back through the stored positions. Siblings
 * must also fit their package and share one MIDR, and those that fail are erased from the
 * processors; the cache check changes nothing and returns flags.
 */
#include "arch/aarch64/arm_list_checks.hpp"

#include <map>
#include <utility>

#include "linux/cpu_list_checks.hpp"

namespace wafertop {
namespace {

bool own_siblings_usable(const arm_processor& p, const std::optional<cpu_ranges>& online) {
  // This test comes first because the next line dereferences siblings.
  if (!own_list_usable(p.siblings, p.cpu_id, online)) return false;
  return !p.package || p.siblings->within(*p.package);
}

// Where the processors of one list have different MIDRs, none of them keeps it.
void drop_mixed_kinds(std::vector<arm_processor>& processors, std::vector<bool>& kept) {
  // The first kept processor of each list sets the MIDR that the others are compared with; an
  // unread MIDR differs from a read one.
  std::map<cpu_ranges, std::optional<uint64_t>> midr_of;
  std::map<cpu_ranges, bool> mixed;
  for (std::size_t i = 0; i < processors.size(); ++i) {
    // A kept processor has a sibling list, which makes the dereferences here and in the second
    // loop valid.
    if (!kept[i]) continue;
    const auto [it, first] = midr_of.emplace(*processors[i].siblings, processors[i].midr);
    if (!first && it->second != processors[i].midr) mixed[it->first] = true;
  }
  // A second pass is needed because a mismatch may show only at a later processor: if 0 and 1
  // share the list 0-1 but differ in MIDR, it is found at 1, and 0 must lose its list too.
  for (std::size_t i = 0; i < processors.size(); ++i)
    if (kept[i] && mixed[*processors[i].siblings]) kept[i] = false;
}

// The lists of the processors whose own list is usable, and where they are
// (the processor's index, and the index of its list among its own).
struct own_lists {
  // The three vectors grow together in add, so index k means the same list in each of them and in
  // the result of lists_agree.
  std::vector<cpu_ranges> lists;
  std::vector<uint64_t> cpus;
  std::vector<std::pair<std::size_t, std::size_t>> at;
  void add(const cpu_ranges& list, uint64_t cpu, std::size_t i, std::size_t j = 0) {
    lists.push_back(list);
    cpus.push_back(cpu);
    at.emplace_back(i, j);
  }
};

}  // namespace

void keep_believable_siblings(std::vector<arm_processor>& processors,
                              const std::optional<cpu_ranges>& online) {
  own_lists own;
  for (std::size_t i = 0; i < processors.size(); ++i)
    if (own_siblings_usable(processors[i], online))
      own.add(*processors[i].siblings, processors[i].cpu_id, i);
  const std::vector<bool> agreed = lists_agree(own.lists, own.cpus);
  // Processors whose own list was not usable are never entered in own, so they stay false and lose
  // their list below.
  std::vector<bool> kept(processors.size(), false);
  for (std::size_t k = 0; k < own.at.size(); ++k)
    kept[own.at[k].first] = agreed[k];
  drop_mixed_kinds(processors, kept);
  for (std::size_t i = 0; i < processors.size(); ++i)
    if (!kept[i]) processors[i].siblings.reset();
}

std::vector<std::vector<bool>> countable_cache_lists(const linux_system& sys) {
  std::vector<std::vector<bool>> countable(sys.processors.size());
  // The usable lists of each level and type, compared among themselves.
  std::map<std::pair<uint64_t, linux_cache_type>, own_lists> levels;
  for (std::size_t i = 0; i < sys.processors.size(); ++i) {
    const linux_processor& p = sys.processors[i];
    // Every cache index gets its flag before any is skipped, so the result has the shape of
    // sys.processors and their caches.
    countable[i].assign(p.caches.size(), false);
    for (std::size_t j = 0; j < p.caches.size(); ++j) {
      const linux_cache_index& c = p.caches[j];
      // The type is tested before it is dereferenced for the key; a cache without one stays
      // uncountable.
      if (!c.type || !own_list_usable(c.shared, p.cpu, sys.online)) continue;
      levels[{c.level, *c.type}].add(*c.shared, p.cpu, i, j);
    }
  }
  for (const auto& [level, own] : levels) {
    const std::vector<bool> agreed = lists_agree(own.lists, own.cpus);
    for (std::size_t k = 0; k < own.at.size(); ++k)
      countable[own.at[k].first][own.at[k].second] = agreed[k];
  }
  return countable;
}

}  // namespace wafertop
