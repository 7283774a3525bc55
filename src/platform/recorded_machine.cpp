#include "platform/recorded_machine.hpp"

#include <algorithm>

namespace wafertop {

cpuid_table::cpuid_table(std::vector<cpuid_row> rows) {
  // Sorted by key; of rows with the same key the last one read wins.
  std::stable_sort(rows.begin(), rows.end(), [](const cpuid_row& a, const cpuid_row& b) {
    return key{a.leaf, a.subleaf} < key{b.leaf, b.subleaf};
  });
  rows_.reserve(rows.size());
  for (const cpuid_row& r : rows) {
    const key k{r.leaf, r.subleaf};
    if (!rows_.empty() && rows_.back().first == k) {
      rows_.back().second = r.regs;
    } else {
      rows_.emplace_back(k, r.regs);
    }
  }
}

void cpuid_table::set(uint32_t leaf, uint32_t subleaf, cpuid_regs regs) {
  const key k{leaf, subleaf};
  auto it = std::lower_bound(rows_.begin(), rows_.end(), k,
                             [](const auto& row, const key& x) { return row.first < x; });
  if (it != rows_.end() && it->first == k) {
    it->second = regs;
  } else {
    rows_.insert(it, {k, regs});
  }
}

std::optional<cpuid_regs> cpuid_table::find(uint32_t leaf, uint32_t subleaf) const {
  const key k{leaf, subleaf};
  auto it = std::lower_bound(rows_.begin(), rows_.end(), k,
                             [](const auto& row, const key& x) { return row.first < x; });
  if (it != rows_.end() && it->first == k) return it->second;
  return std::nullopt;
}

cpuid_regs cpuid_table::get(uint32_t leaf, uint32_t subleaf) const {
  return find(leaf, subleaf).value_or(cpuid_regs{});
}

std::vector<cpuid_row> cpuid_table::rows() const {
  std::vector<cpuid_row> out;
  out.reserve(rows_.size());
  for (const auto& [k, regs] : rows_)
    out.push_back({k.first, k.second, regs});
  return out;
}

recorded_machine x86_machine(std::vector<cpuid_table> processors) {
  recorded_machine m;
  m.processors.resize(processors.size());
  for (std::size_t i = 0; i < processors.size(); ++i) {
    m.processors[i].system_cpu = i;
    m.processors[i].cpuid = std::move(processors[i]);
  }
  return m;
}

}  // namespace wafertop
