#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "machine/name_text.hpp"

// Small text helpers of the chip naming: blanks, words (ASCII case is the
// shared helpers' of machine/name_text.hpp).
namespace wafertop {

bool is_ascii_digit(char c);
bool is_ascii_alnum(char c);

// The text without blanks (space, tab, carriage return, newline) at its ends.
std::string_view trim_chip_text(std::string_view text);

// The text without any blank.
std::string without_blanks(std::string_view text);

// The text with every occurrence of a word deleted.
std::string without_word(std::string_view text, std::string_view word);

// The words of a text, split at blanks.
std::vector<std::string_view> blank_separated_words(std::string_view text);

// Whether a word is one of a list's.
template <typename List>
bool is_listed(const List& list, std::string_view word) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// Whether a part can name a chip: 1 to MAX_CHIP_PART printable ASCII
// characters, none of them blank.
bool is_usable_part(std::string_view part);

}  // namespace wafertop
