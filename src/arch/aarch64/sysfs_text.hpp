#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The texts of short kernel files: numbers, and sets of CPU numbers.
//
// A set of CPU numbers as the kernel writes it ("0-3,8,10-11"), kept as its
// ranges so that a hostile "0-4294967295" costs two numbers, not four billion.
namespace wafertop {

class cpu_ranges {
 public:
  // Nothing for a text that is no CPU list (blanks and a final newline or NUL
  // bytes around it are accepted).
  static std::optional<cpu_ranges> parse(std::string_view text);

  bool contains(uint64_t cpu) const;
  uint64_t count() const;
  // The lowest CPU of the set; nothing when it is empty.
  std::optional<uint64_t> first() const;
  bool empty() const { return ranges_.empty(); }

  friend bool operator==(const cpu_ranges&, const cpu_ranges&) = default;
  friend auto operator<=>(const cpu_ranges& a, const cpu_ranges& b) {
    return a.ranges_ <=> b.ranges_;
  }

 private:
  std::vector<std::pair<uint64_t, uint64_t>> ranges_;  // sorted, disjoint, not adjacent
};

// The text of a short kernel file without the blanks, newlines and NUL bytes
// around it.
std::string_view trimmed_file_text(std::string_view text);

// A decimal number of a kernel file, up to `max`; nothing for anything else.
std::optional<uint64_t> parse_file_number(std::string_view text, uint64_t max);
// The same, or a hexadecimal one after "0x".
std::optional<uint64_t> parse_file_hex_or_decimal(std::string_view text, uint64_t max);

}  // namespace wafertop
