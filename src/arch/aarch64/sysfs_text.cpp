/*
 * Turns the text of small kernel files into numbers and CPU sets, giving nothing when a part is
 * malformed. The number parsers trim the text and then require all that is left to be consumed. A
 * CPU list is split at commas, read as ranges, then sorted and merged into the one form that
 * lookups, counts and comparisons rely on.
 */
#include "arch/aarch64/sysfs_text.hpp"

#include <algorithm>
#include <charconv>

namespace wafertop {
namespace {

constexpr uint64_t MAX_CPU = uint64_t{1} << 32;  // above any kernel's CPU number

std::optional<uint64_t> parse_cpu(std::string_view text) {
  return parse_file_number(text, MAX_CPU);
}

// "a" or "a-b" with a <= b.
std::optional<std::pair<uint64_t, uint64_t>> parse_range(std::string_view text) {
  // Without a dash, npos makes the first substr take the whole text, so "8" becomes the range 8 to
  // 8. "5-" and "-5" fail because one side is empty.
  const std::size_t dash = text.find('-');
  const auto lo = parse_cpu(text.substr(0, dash));
  if (!lo) return std::nullopt;
  if (dash == std::string_view::npos) return std::pair{*lo, *lo};
  const auto hi = parse_cpu(text.substr(dash + 1));
  if (!hi || *hi < *lo) return std::nullopt;
  return std::pair{*lo, *hi};
}

}  // namespace

std::string_view trimmed_file_text(std::string_view text) {
  // The explicit length keeps the NUL in the set; a view built from the literal alone would stop
  // before it.
  constexpr std::string_view blanks(" \t\n\r\0", 5);
  const std::size_t start = text.find_first_not_of(blanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

std::optional<uint64_t> parse_file_number(std::string_view text, uint64_t max) {
  text = trimmed_file_text(text);
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max)
    return std::nullopt;
  return value;
}

std::optional<uint64_t> parse_file_hex_or_decimal(std::string_view text, uint64_t max) {
  text = trimmed_file_text(text);
  if (!text.starts_with("0x") && !text.starts_with("0X")) return parse_file_number(text, max);
  text.remove_prefix(2);
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max)
    return std::nullopt;
  return value;
}

std::optional<cpu_ranges> cpu_ranges::parse(std::string_view text) {
  text = trimmed_file_text(text);
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const auto range = parse_range(text.substr(0, comma));
    if (!range) return std::nullopt;
    ranges.push_back(*range);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) return std::nullopt;  // a list does not end in a comma
  }
  std::sort(ranges.begin(), ranges.end());
  cpu_ranges set;
  for (const auto& r : ranges) {
    // After sorting, only the last merged range can touch r. The + 1 joins neighbours, so "0-3,4"
    // equals a parsed "0-4"; it cannot overflow, as MAX_CPU bounds every end.
    if (!set.ranges_.empty() && r.first <= set.ranges_.back().second + 1) {
      // The max handles a nested range: for "0-7,2-3" the end stays 7.
      set.ranges_.back().second = std::max(set.ranges_.back().second, r.second);
    } else {
      set.ranges_.push_back(r);
    }
  }
  return set;
}

bool cpu_ranges::contains(uint64_t cpu) const {
  return std::any_of(ranges_.begin(), ranges_.end(),
                     [cpu](const auto& r) { return r.first <= cpu && cpu <= r.second; });
}

uint64_t cpu_ranges::count() const {
  uint64_t n = 0;
  // No CPU is counted twice, since overlaps are already merged: "0-3,2-5" is held as 0-5 and gives
  // 6.
  for (const auto& r : ranges_)
    n += r.second - r.first + 1;
  return n;
}

std::optional<uint64_t> cpu_ranges::first() const {
  if (ranges_.empty()) return std::nullopt;
  return ranges_.front().first;
}

}  // namespace wafertop
