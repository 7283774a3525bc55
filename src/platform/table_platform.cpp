/*
 * Answers a program's questions about the hardware from recorded tables instead of the machine. A
 * successful bind selects the table that later cpuid calls read, while the frequency queries take
 * their processor as an argument and ignore that selection. Cpuid, bind and frequency calls also
 * update counters, and cpuid notes lookups without a row, so a caller can see afterwards what was
 * asked. Each table keeps its rows sorted by unique key, on which insertion and binary search both
 * rely.
 */
#include "platform/table_platform.hpp"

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
    // Equal keys are adjacent after the sort and stability keeps their input order, so overwriting
    // the last entry leaves the latest row and keeps keys unique.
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

table_platform::table_platform(std::vector<cpuid_table> processors, table_platform_options options)
    : processors_(std::move(processors)), options_(std::move(options)) {
  // With no tables given, one empty table keeps index 0, the initial current_, valid for cpuid.
  if (processors_.empty()) processors_.emplace_back();
}

cpuid_regs table_platform::cpuid(uint32_t leaf, uint32_t subleaf) {
  ++cpuid_count_;
  const auto& table = processors_[static_cast<std::size_t>(current_)];
  const uint32_t looked_up = options_.ignore_subleaf ? 0 : subleaf;
  // A recorded row of four zeros is an answer, not an absence: find tells the two apart where get
  // cannot.
  if (std::optional<cpuid_regs> row = table.find(leaf, looked_up)) return *row;
  absent_.insert({current_, leaf, looked_up});
  return cpuid_regs{};
}

int32_t table_platform::logical_processor_count() {
  return static_cast<int32_t>(processors_.size());
}

int32_t table_platform::online_processor_count() {
  return options_.online_processors.value_or(logical_processor_count());
}

bool table_platform::bind_to_processor(int32_t i) {
  // Refused attempts count too, and they leave the earlier selection in place.
  ++bind_count_;
  if (i < 0 || i >= logical_processor_count() || options_.refused_bindings.count(i) != 0)
    return false;
  current_ = i;
  return true;
}

const processor_frequencies* table_platform::frequencies_of(int32_t i) const {
  if (i < 0 || i >= static_cast<int32_t>(processors_.size())) return nullptr;
  return &processors_[static_cast<std::size_t>(i)].frequencies();
}

std::optional<uint32_t> table_platform::os_max_frequency_khz(int32_t i) {
  ++os_frequency_queries_;
  const processor_frequencies* f = frequencies_of(i);
  return f != nullptr ? f->os_max_khz : std::nullopt;
}

std::optional<uint32_t> table_platform::measure_frequency_mhz(int32_t i) {
  ++measurements_;
  const processor_frequencies* f = frequencies_of(i);
  return f != nullptr ? f->measured_mhz : std::nullopt;
}

}  // namespace wafertop
