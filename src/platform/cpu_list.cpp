/*
 * Counts the CPUs by eating the list from its front, one number or range a turn, and gives up at
 * the first character that does not fit.
 */
#include "platform/cpu_list.hpp"

#include <charconv>
#include <limits>

namespace wafertop {
namespace {

bool take_number(std::string_view& s, uint32_t& value) {
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr == s.data()) return false;
  s.remove_prefix(static_cast<std::size_t>(ptr - s.data()));
  return true;
}

}  // namespace

std::optional<int32_t> count_cpu_list(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  uint64_t count = 0;
  while (true) {
    uint32_t first = 0;
    if (!take_number(text, first)) return std::nullopt;
    uint32_t last = first;
    if (!text.empty() && text.front() == '-') {
      text.remove_prefix(1);
      if (!take_number(text, last) || last < first) return std::nullopt;
    }
    // Widened first because "0-4294967295" holds 2^32 CPUs, which 32 bits would wrap to 0. "0-3,8"
    // adds 4, then 1; a CPU listed twice counts twice.
    count += uint64_t{last} - first + 1;
    if (count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    if (text.empty()) return static_cast<int32_t>(count);
    if (text.front() != ',') return std::nullopt;
    text.remove_prefix(1);
  }
}

}  // namespace wafertop
