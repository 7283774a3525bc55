/*
 * Edits and compares text by fixed ASCII rules, independent of the locale; bytes other than the
 * letters a-z and A-Z pass unchanged.
 */
#include "machine/name_text.hpp"

#include <algorithm>

namespace wafertop {

std::string& remove_all_occurrences(std::string& text, std::string_view pattern) {
  // An empty pattern would match without advancing, and the loop would not end.
  if (pattern.empty()) return text;
  // The pieces between matches are gathered apart, so text that a removal joins is not searched
  // again.
  std::string kept;
  std::size_t from = 0;
  for (std::size_t at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, from)) {
    kept.append(text, from, at - from);
    from = at + pattern.size();
  }
  // Still 0 only when nothing matched, since a match moves it past a pattern of at least one
  // character.
  if (from == 0) return text;
  kept.append(text, from);
  text = std::move(kept);
  return text;
}

namespace {

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), upper);
  return out;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && starts_with_ignoring_case(a, b);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view start) {
  // The size test must come first: it keeps the comparison from reading past the end of the text.
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(),
                    [](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace wafertop
