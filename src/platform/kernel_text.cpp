/*
 * Reads the single value of a short kernel file strictly: the text is trimmed, must be a number
 * from its first character to its last, and must not exceed the caller's maximum where one is
 * given. Failures all come back as nothing, without a reason.
 */
#include "platform/kernel_text.hpp"

#include <charconv>

namespace wafertop {
namespace {

// The whole of `text` as a number of base `base`; nothing for anything else.
template <typename Number>
std::optional<Number> whole_number(std::string_view text, int base) {
  Number value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Comparing `end` refuses trailing text: "12 kB" stops after the 12.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<uint64_t> at_most(std::optional<uint64_t> value, uint64_t max) {
  if (!value || *value > max) return std::nullopt;
  return value;
}

}  // namespace

std::string_view trimmed_file_text(std::string_view text) {
  // The length is explicit because the NUL would otherwise end the set after four characters.
  constexpr std::string_view blanks(" \t\n\r\0", 5);
  const std::size_t start = text.find_first_not_of(blanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

std::optional<uint64_t> parse_file_number(std::string_view text, uint64_t max) {
  return at_most(whole_number<uint64_t>(trimmed_file_text(text), 10), max);
}

std::optional<uint64_t> parse_file_hex_or_decimal(std::string_view text, uint64_t max) {
  text = trimmed_file_text(text);
  if (!text.starts_with("0x") && !text.starts_with("0X")) return parse_file_number(text, max);
  // from_chars does not accept a "0x" prefix, so it is cut off first: "0x1F" gives 31, a bare "0x"
  // nothing.
  return at_most(whole_number<uint64_t>(text.substr(2), 16), max);
}

std::optional<int64_t> parse_file_signed(std::string_view text) {
  return whole_number<int64_t>(trimmed_file_text(text), 10);
}

}  // namespace wafertop
