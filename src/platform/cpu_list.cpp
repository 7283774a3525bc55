/*
 * Parses kernel CPU lists into sorted, disjoint, non-adjacent ranges and answers set questions on
 * them. Parsing collects the ranges in the order written, then sorts and joins them once at the
 * end. The membership and subset tests rely on that form to find the one candidate range by binary
 * search, so any new way of filling ranges_ must keep it.
 */
#include "platform/cpu_list.hpp"

#include <algorithm>
#include <limits>

#include "platform/kernel_text.hpp"

namespace wafertop {
namespace {

using cpu_range = std::pair<uint64_t, uint64_t>;

// Decimal digits only: a blank or a sign inside a list is no part of it.
std::optional<uint64_t> parse_cpu(std::string_view text) {
  if (text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return parse_file_number(text, MAX_CPU_NUMBER);
}

// "a" or "a-b" with a <= b.
std::optional<cpu_range> parse_range(std::string_view text) {
  // Without a dash, substr takes the whole text and the range is one CPU. In "1-2-3" the second
  // part is "2-3", which parse_cpu refuses for its dash.
  const std::size_t dash = text.find('-');
  const auto lo = parse_cpu(text.substr(0, dash));
  if (!lo) return std::nullopt;
  if (dash == std::string_view::npos) return cpu_range{*lo, *lo};
  const auto hi = parse_cpu(text.substr(dash + 1));
  if (!hi || *hi < *lo) return std::nullopt;
  return cpu_range{*lo, *hi};
}

// Sorted, and overlapping or adjacent ranges joined.
std::vector<cpu_range> merged(std::vector<cpu_range> ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<cpu_range> out;
  for (const cpu_range& r : ranges) {
    // The + 1 joins neighbours as well: "4-7,0-3" sorts to 0-3, 4-7 and becomes 0-7. Equal sets
    // thus have equal ranges, which operator== compares.
    if (!out.empty() && r.first <= out.back().second + 1) {
      // The maximum matters when a range lies inside the previous one: 0-9 followed by 2-3 must
      // stay 0-9.
      out.back().second = std::max(out.back().second, r.second);
    } else {
      out.push_back(r);
    }
  }
  return out;
}

}  // namespace

std::optional<cpu_ranges> cpu_ranges::parse(std::string_view text) {
  text = trimmed_file_text(text);
  std::vector<cpu_range> ranges;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const auto range = parse_range(text.substr(0, comma));
    if (!range) return std::nullopt;
    ranges.push_back(*range);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) return std::nullopt;  // a list does not end in a comma
  }
  cpu_ranges set;
  set.ranges_ = merged(std::move(ranges));
  return set;
}

cpu_ranges cpu_ranges::single(uint64_t cpu) {
  cpu_ranges set;
  set.ranges_.emplace_back(cpu, cpu);
  return set;
}

bool cpu_ranges::contains(uint64_t cpu) const {
  // Finds the first range starting above cpu; only the one before it can hold cpu. With 0-3, 8,
  // 10-11 and cpu 9, that is 8, which ends too early.
  const auto it = std::upper_bound(ranges_.begin(), ranges_.end(), cpu,
                                   [](uint64_t c, const cpu_range& r) { return c < r.first; });
  return it != ranges_.begin() && cpu <= std::prev(it)->second;
}

bool cpu_ranges::within(const cpu_ranges& other) const {
  return std::all_of(ranges_.begin(), ranges_.end(), [&other](const cpu_range& r) {
    // The other's ranges are disjoint and not adjacent: one of them holds all of r.
    const auto it = std::upper_bound(other.ranges_.begin(), other.ranges_.end(), r.first,
                                     [](uint64_t c, const cpu_range& o) { return c < o.first; });
    return it != other.ranges_.begin() && r.second <= std::prev(it)->second;
  });
}

std::size_t cpu_ranges::count_among(std::span<const uint64_t> cpus) const {
  std::size_t n = 0;
  for (const cpu_range& r : ranges_) {
    const auto lo = std::lower_bound(cpus.begin(), cpus.end(), r.first);
    // Searching on from lo gives the CPUs from r.first to r.second inclusive; as the ranges are
    // disjoint, no CPU is counted twice.
    const auto hi = std::upper_bound(lo, cpus.end(), r.second);
    n += static_cast<std::size_t>(hi - lo);
  }
  return n;
}

uint64_t cpu_ranges::count() const {
  uint64_t n = 0;
  for (const cpu_range& r : ranges_)
    n += r.second - r.first + 1;
  return n;
}

std::optional<uint64_t> cpu_ranges::first() const {
  if (ranges_.empty()) return std::nullopt;
  return ranges_.front().first;
}

std::optional<int32_t> processor_count_of(const cpu_ranges& set) {
  const uint64_t n = set.count();
  // The list "0-4294967295" counts 4294967296 CPUs and is refused here instead of being cut down
  // by the cast.
  if (n == 0 || n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
  return static_cast<int32_t>(n);
}

}  // namespace wafertop
