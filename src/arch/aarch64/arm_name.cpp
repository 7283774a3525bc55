/*
 * Cleans the SMBIOS processor version for printing, tells real versions from firmware placeholders
 * and shortens core names. The shortening runs in a fixed order: marks out, blanks merged, then
 * the clock suffix cut, since each step leaves the text the next one expects.
 */
#include "arch/aarch64/arm_name.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "arch/aarch64/arm_parts.hpp"
#include "machine/name_text.hpp"

namespace wafertop {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// Whether the text is a decimal number: digits, at most one "." between them.
bool is_number(std::string_view text) {
  if (text.empty() || !is_digit(text.front()) || !is_digit(text.back())) return false;
  return std::count(text.begin(), text.end(), '.') <= 1 &&
         std::all_of(text.begin(), text.end(), [](char c) { return is_digit(c) || c == '.'; });
}

// The text without a trailing " @ <number>GHz", and " CPU" before it.
std::string_view without_frequency(std::string_view text) {
  constexpr std::string_view UNIT = "GHz";
  constexpr std::string_view AT = " @ ";
  if (!text.ends_with(UNIT)) return text;
  std::string_view rest = text.substr(0, text.size() - UNIT.size());
  std::size_t start = rest.size();
  while (start > 0 && (is_digit(rest[start - 1]) || rest[start - 1] == '.'))
    --start;
  // Also turns down an empty number, so a name that merely ends in "GHz" stays whole.
  if (!is_number(rest.substr(start))) return text;
  rest = rest.substr(0, start);
  if (!rest.ends_with(AT)) return text;
  rest.remove_suffix(AT.size());
  // Reached only after a clock was cut: "X CPU @ 2GHz" gives "X", while a plain "X CPU" keeps its
  // ending.
  if (rest.ends_with(" CPU")) rest.remove_suffix(4);
  return rest;
}

}  // namespace

std::string shorten_smbios_version(std::string_view version) {
  std::string text(version);
  for (const std::string_view mark : {"(R)", "(TM)", "(tm)"})
    remove_all_occurrences(text, mark);
  std::string single;
  // Trimming first makes the first character a non-blank, so single is never empty when back() is
  // called; an all-blank text skips the loop.
  for (const char c : trim_blanks(text))
    if (!is_blank(c))
      single += c;
    else if (single.back() != ' ')
      single += ' ';
  return std::string(trim_blanks(without_frequency(single)));
}

bool smbios_version_says_something(std::string_view version) {
  constexpr std::array<std::string_view, 3> PLACEHOLDERS = {
      "Not Specified", "To Be Filled By O.E.M.", "Default string"};
  // The whole trimmed text is compared, so a longer version that merely contains a placeholder
  // still counts.
  const std::string_view text = trim_blanks(version);
  return !text.empty() &&
         std::none_of(PLACEHOLDERS.begin(), PLACEHOLDERS.end(),
                      [&](std::string_view p) { return equals_ignoring_case(text, p); });
}

// The result points into the caller's characters and must not outlive them.
std::string_view short_uarch_name(std::string_view uarch) {
  for (const std::string_view family : {"Cortex-", "Neoverse-"})
    if (uarch.starts_with(family)) return uarch.substr(family.size());
  return uarch;
}

}  // namespace wafertop
