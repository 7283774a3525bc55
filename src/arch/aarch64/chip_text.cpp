/*
 * Classifies characters and trims, strips and splits text for the code that names chips. Trimming,
 * packing and splitting share one set of four blanks, so they agree on where a word ends. Trimmed
 * text and split words are views into the caller's text, which must outlive them.
 */
#include "arch/aarch64/chip_text.hpp"

#include <algorithm>

#include "arch/aarch64/chip_rules.hpp"

namespace wafertop {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_ascii_alnum(char c) {
  return is_ascii_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string_view trim_chip_text(std::string_view text) {
  while (!text.empty() && is_blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back()))
    text.remove_suffix(1);
  return text;
}

std::string without_blanks(std::string_view text) {
  std::string out;
  std::copy_if(text.begin(), text.end(), std::back_inserter(out),
               [](char c) { return !is_blank(c); });
  return out;
}

std::string without_word(std::string_view text, std::string_view word) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    // An empty word matches everywhere without moving on, so it is ruled out. The scan resumes
    // after the deleted word and never rereads the output: "ABABCC" without "ABC" gives "ABC".
    if (!word.empty() && text.substr(at).starts_with(word)) {
      at += word.size();
    } else {
      out += text[at];
      ++at;
    }
  }
  return out;
}

std::vector<std::string_view> blank_separated_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_blank(text[at]))
      ++at;
    std::size_t end = at;
    while (end < text.size() && !is_blank(text[end]))
      ++end;
    // Trailing blanks leave end equal to at, so no empty word is added.
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

bool is_usable_part(std::string_view part) {
  return !part.empty() && part.size() <= MAX_CHIP_PART &&
         std::all_of(part.begin(), part.end(), [](char c) { return c > ' ' && c <= '~'; });
}

}  // namespace wafertop
