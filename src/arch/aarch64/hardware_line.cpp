/*
 * Reads chip part numbers from the free text of the Hardware line. The text is found in cpuinfo,
 * normalised to trimmed capitals, and then handed to one rule per maker. The rules are independent
 * and several may answer for the same line, so each result carries its maker and says whether it
 * may name a chip that no table lists. Their comparisons are case-sensitive and rely on the
 * capitals.
 */
#include "arch/aarch64/hardware_line.hpp"

#include <algorithm>
#include <cstddef>

#include "arch/aarch64/chip_rules.hpp"
#include "arch/aarch64/chip_text.hpp"

namespace wafertop {
namespace {

std::size_t leading_digits(std::string_view text) {
  const auto it = std::find_if(text.begin(), text.end(), [](char c) { return !is_ascii_digit(c); });
  return static_cast<std::size_t>(it - text.begin());
}

bool all_alnum(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_ascii_alnum);
}

// The line, or its first words, is one that names no chip.
bool names_no_chip(std::string_view text) {
  return std::any_of(std::begin(HARDWARE_NAMING_NO_CHIP), std::end(HARDWARE_NAMING_NO_CHIP),
                     [&](std::string_view s) {
                       // When the text starts with s but differs from it, it is longer, so the
                       // index is in range. The blank keeps a longer word that merely begins with
                       // s from matching.
                       return text == s || (text.starts_with(s) && text[s.size()] == ' ');
                     });
}

// The Qualcomm vendor prefix the text starts with, or an empty view.
std::string_view qualcomm_vendor_prefix(std::string_view text) {
  // The prefix has to end at a word boundary: a letter or digit right after it means a longer,
  // different word.
  for (const std::string_view prefix : QUALCOMM_VENDOR_PREFIXES)
    if (text.starts_with(prefix) &&
        (text.size() == prefix.size() || !is_ascii_alnum(text[prefix.size()])))
      return prefix;
  return {};
}

// The longest matching prefix wins, whatever the table's order. A digit must follow the letters,
// so an ordinary word that begins with them is not taken for a part.
const qualcomm_prefix_row* qualcomm_prefix_of(std::string_view word) {
  const qualcomm_prefix_row* best = nullptr;
  for (const qualcomm_prefix_row& row : QUALCOMM_PART_PREFIXES)
    if (word.starts_with(row.letters) && word.size() > row.letters.size() &&
        is_ascii_digit(word[row.letters.size()]) &&
        (best == nullptr || row.letters.size() > best->letters.size()))
      best = &row;
  return best;
}

// "MSM 8226" -> "MSM8226": a part number split by a blank, glued.
std::vector<std::string> glued_words(std::string_view text) {
  std::vector<std::string> words;
  for (const std::string_view word : blank_separated_words(text)) {
    // Only a word that consists entirely of a part prefix takes the digits after it; in other
    // places a number stays a word of its own.
    const bool glue =
        !words.empty() && !word.empty() && is_ascii_digit(word.front()) &&
        std::any_of(std::begin(QUALCOMM_PART_PREFIXES), std::end(QUALCOMM_PART_PREFIXES),
                    [&](const qualcomm_prefix_row& r) { return words.back() == r.letters; });
    if (glue)
      words.back() += word;
    else
      words.emplace_back(word);
  }
  return words;
}

// A word that starts with a Qualcomm part number: the part, with a kept bin
// suffix in key.
std::optional<hardware_part> qualcomm_part_word(std::string_view word, bool vendor_prefix) {
  const qualcomm_prefix_row* prefix = qualcomm_prefix_of(word);
  if (prefix == nullptr) return std::nullopt;
  const std::size_t digits = leading_digits(word.substr(prefix->letters.size()));
  // A longer or shorter run of digits is no part number. For "SM8150P" with the prefix "SM" there
  // are 4 digits, so end is 6 and the rest is "P".
  if (digits < 3 || digits > 5) return std::nullopt;
  const std::size_t end = prefix->letters.size() + digits;
  hardware_part part{std::string(word.substr(0, end)), std::string(word.substr(0, end)),
                     MAKER_QUALCOMM, prefix->qualcomm_alone || vendor_prefix};
  const std::string_view rest = word.substr(end);
  // The first suffix that matches is kept, so a longer suffix must stand before one it starts
  // with. It goes into key only, while base stays bare; an unknown suffix is dropped from both.
  for (const qualcomm_suffix_row& row : QUALCOMM_BIN_SUFFIXES) {
    if (row.sc_only && prefix->letters != "SC") continue;
    if (rest.starts_with(row.suffix)) {
      part.key += row.suffix;
      break;
    }
  }
  return part;
}

// After a Qualcomm vendor prefix and no part number, the last word other than
// a board word is the platform's codename.
std::optional<hardware_part> qualcomm_codename(std::string_view text, std::string_view prefix) {
  std::vector<std::string_view> words = blank_separated_words(text.substr(prefix.size()));
  // Board words are peeled off the end only, and the word then left last must be a listed
  // codename, so an unknown board name gives no part.
  while (!words.empty() && is_listed(QUALCOMM_BOARD_WORDS, words.back()))
    words.pop_back();
  if (words.empty() || !is_listed(QUALCOMM_CODENAMES, words.back())) return std::nullopt;
  const std::string codename(words.back());
  return hardware_part{codename, codename, MAKER_QUALCOMM, true};
}

std::optional<hardware_part> qualcomm_rule(std::string_view text) {
  const std::string_view prefix = qualcomm_vendor_prefix(text);
  // Part numbers come before codenames, and the first one in the line wins. They are looked for
  // even without a vendor prefix, which only affects whether an unlisted part is accepted.
  for (const std::string& word : glued_words(text))
    if (auto part = qualcomm_part_word(word, !prefix.empty())) return part;
  if (prefix.empty()) return std::nullopt;
  return qualcomm_codename(text, prefix);
}

// A MediaTek suffix with "TURBO" (or "TRUBO") written "T".
std::string turbo_as_t(std::string_view suffix) {
  std::string out;
  for (std::size_t at = 0; at < suffix.size();) {
    // Replaces the word wherever it stands in the suffix: "VTURBO" becomes "VT".
    const auto turbo =
        std::find_if(std::begin(MEDIATEK_TURBO_WORDS), std::end(MEDIATEK_TURBO_WORDS),
                     [&](std::string_view word) { return suffix.substr(at).starts_with(word); });
    if (turbo != std::end(MEDIATEK_TURBO_WORDS)) {
      out += 'T';
      at += turbo->size();
    } else {
      out += suffix[at++];
    }
  }
  return out;
}

// "MT" or "MTK" and 4 digits anywhere, written "MT", with the letters, digits,
// "_" and "/" that follow; "TURBO" (or "TRUBO") is a "T".
std::optional<hardware_part> mediatek_rule(std::string_view text) {
  for (std::size_t at = text.find("MT"); at != std::string_view::npos;
       at = text.find("MT", at + 1)) {
    std::size_t digits_at = at + 2;
    if (digits_at < text.size() && text[digits_at] == 'K') ++digits_at;
    // An "MT" inside some other word fails here and the search moves on to the next one. The match
    // covers two characters, so digits_at is at most the text's size and substr cannot throw.
    // Further digits are allowed and land in the suffix.
    if (leading_digits(text.substr(digits_at)) < 4) continue;
    std::string base = "MT";
    base.append(text.substr(digits_at, 4));
    std::size_t end = digits_at + 4;
    while (end < text.size() && (is_ascii_alnum(text[end]) || text[end] == '_' || text[end] == '/'))
      ++end;
    // "MTK6771V/CT" has digits_at 3, which gives the base "MT6771", the suffix "V/CT" and the key
    // "MT6771V/CT".
    std::string suffix = turbo_as_t(text.substr(digits_at + 4, end - digits_at - 4));
    const std::vector<std::string_view> after = blank_separated_words(text.substr(end));
    // Covers a turbo word set apart by a blank: "MT6785 TURBO" becomes "MT6785T". A part that
    // already has a suffix is left as it is.
    if (suffix.empty() && !after.empty() && is_listed(MEDIATEK_TURBO_WORDS, after.front()))
      suffix.push_back('T');
    return hardware_part{base + suffix, base, MAKER_MEDIATEK, true};
  }
  return std::nullopt;
}

// "SAMSUNG Exynos7420", "universal8890", "samsungexynos7870": "EXYNOS" and 3
// or 4 digits.
std::optional<hardware_part> samsung_rule(std::string_view text) {
  // Packing first makes the spacing between maker, word and number irrelevant.
  const std::string packed = without_blanks(text);
  std::string_view rest = packed;
  if (rest.starts_with(SAMSUNG_HARDWARE_PREFIX)) rest.remove_prefix(SAMSUNG_HARDWARE_PREFIX.size());
  for (const std::string_view word : EXYNOS_HARDWARE_WORDS) {
    if (!rest.starts_with(word)) continue;
    const std::string_view digits = rest.substr(word.size());
    // The digits must run to the end of the line, so trailing text rejects it. The first word that
    // matches decides; later ones are not tried.
    if (digits.size() < 3 || digits.size() > 4 || leading_digits(digits) != digits.size())
      return std::nullopt;
    std::string key = "EXYNOS";
    key.append(digits);
    return hardware_part{key, key, MAKER_SAMSUNG, true};
  }
  return std::nullopt;
}

// "Hisilicon Kirin970", "vendor Kirin980", "hi6250": the rest, packed. A
// "KIRIN<digits>" or "HI<4 digits>" part the table lacks is still HiSilicon's.
std::optional<hardware_part> hisilicon_rule(std::string_view text) {
  std::string rest(text);
  for (const std::string_view word : HISILICON_HARDWARE_WORDS)
    rest = without_word(rest, word);
  rest = without_blanks(rest);
  if (rest.empty()) return std::nullopt;
  const std::string_view view = rest;
  const bool kirin = view.starts_with("KIRIN") && leading_digits(view.substr(5)) >= 3;
  const bool hi = view.starts_with("HI") && leading_digits(view.substr(2)) == 4;
  // Whatever text is left becomes a part, even on another maker's line; the flag is what restrains
  // it. "KIRIN970" and "HI6250" may go unlisted, but "HI62500" has five digits and counts only if
  // looked up successfully.
  return hardware_part{rest, rest, MAKER_HISILICON, (kirin || hi) && all_alnum(view)};
}

// "UNISOC T618", "Unisoc ums9620": the rest, packed.
std::optional<hardware_part> unisoc_rule(std::string_view text) {
  std::string rest(text);
  for (const std::string_view word : UNISOC_HARDWARE_WORDS)
    rest = without_word(rest, word);
  // Compared before the blanks go, so that only a deleted maker word changes the size. Without
  // such a word the part is still returned, but not accepted unlisted.
  const bool named = rest.size() != text.size();
  rest = without_blanks(rest);
  if (rest.empty()) return std::nullopt;
  const bool ok = named && all_alnum(rest);
  return hardware_part{rest, rest, MAKER_UNISOC, ok};
}

bool is_plain_line(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); });
}

// The whole line has to be this word, and the part never names a chip unless it is listed.
std::optional<hardware_part> pinecone_rule(std::string_view text) {
  if (text != PINECONE_HARDWARE_WORD) return std::nullopt;
  const std::string key(text);
  return hardware_part{key, key, MAKER_PINECONE, false};
}

}  // namespace

std::optional<std::string_view> cpuinfo_hardware_text(std::string_view cpuinfo) {
  constexpr std::string_view LABEL = "Hardware";
  std::size_t at = 0;
  while (at < cpuinfo.size()) {
    const std::size_t end = std::min(cpuinfo.find('\n', at), cpuinfo.size());
    const std::string_view line = cpuinfo.substr(at, end - at);
    const std::size_t colon = line.find(':');
    // Only blanks may stand between the label and the colon, so "Hardware name : X" is passed
    // over. The result is a view into cpuinfo.
    if (line.starts_with(LABEL) && colon != std::string_view::npos &&
        trim_chip_text(line.substr(LABEL.size(), colon - LABEL.size())).empty())
      return line.substr(colon + 1);
    at = end + 1;
  }
  return std::nullopt;
}

std::string normalised_hardware_text(std::string_view hardware_text) {
  std::string text =
      without_word(ascii_upper(trim_chip_text(hardware_text)), HARDWARE_FLATTENED_TREE);
  // Deleting the device tree note can leave a blank at the end, which would defeat the exact
  // comparison in names_no_chip.
  text = std::string(trim_chip_text(text));
  return names_no_chip(text) ? std::string() : text;
}

std::vector<hardware_part> hardware_parts(std::string_view hardware_text) {
  const std::string text = normalised_hardware_text(hardware_text);
  std::vector<hardware_part> parts;
  // A line holding a control byte (a NUL, an escape) or a byte past ASCII is
  // no kernel's: no part is read from any of it.
  if (text.empty() || !is_plain_line(text)) return parts;
  // Every rule runs, even after one has answered, so callers can get several parts for one line
  // and must heed maker and unlisted_ok.
  for (const auto rule :
       {qualcomm_rule, mediatek_rule, samsung_rule, hisilicon_rule, unisoc_rule, pinecone_rule})
    if (auto part = rule(text)) parts.push_back(std::move(*part));
  return parts;
}

}  // namespace wafertop
