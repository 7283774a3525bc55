// The device tree's compatible list: entries most specific first, each one
// "<maker>,<part>".
#include <algorithm>
#include <string>
#include <vector>

#include "arch/aarch64/arm_parts.hpp"
#include "arch/aarch64/chip_lookup.hpp"
#include "arch/aarch64/chip_rules.hpp"
#include "arch/aarch64/chip_text.hpp"

namespace wafertop {
namespace {

// "google,spherion-rev3-sku0", "raspberrypi,5-model-b": a board, not a chip.
bool is_board_entry(std::string_view maker, std::string_view part) {
  if (is_listed(BOARD_ONLY_COMPATIBLE_MAKERS, maker)) return true;
  if (maker != CHROMEBOOK_BOARD_MAKER) return false;
  return std::any_of(std::begin(CHROMEBOOK_BOARD_MARKS), std::end(CHROMEBOOK_BOARD_MARKS),
                     [&](std::string_view mark) {
                       const std::size_t at = part.find(mark);
                       return at != std::string_view::npos && at + mark.size() < part.size() &&
                              is_ascii_digit(part[at + mark.size()]);
                     });
}

struct compatible_entry {
  std::string maker;  // "qcom"
  std::string part;   // "SM8650", in capitals
};

// The entries that may name a chip, lower-cased, in the list's order: the
// generic ones, boards and entries that are not "<maker>,<part>" left out.
// Nothing for a list longer than any device tree's.
std::vector<compatible_entry> chip_entries(std::string_view compatible) {
  std::vector<compatible_entry> entries;
  if (compatible.size() > MAX_COMPATIBLE_BYTES) return entries;
  // A file handed back with a newline after its last NUL (as a dump's replay
  // does) has the same entries.
  if (compatible.ends_with('\n')) compatible.remove_suffix(1);
  for (std::size_t from = 0; from <= compatible.size();) {
    const std::size_t end = std::min(compatible.find('\0', from), compatible.size());
    const std::string entry = ascii_lower(compatible.substr(from, end - from));
    from = end + 1;
    const std::size_t comma = entry.find(',');
    if (entry.empty() || comma == std::string::npos || is_listed(GENERIC_COMPATIBLES, entry))
      continue;
    std::string_view maker = std::string_view(entry).substr(0, comma);
    std::string_view part = std::string_view(entry).substr(comma + 1);
    if (is_board_entry(maker, part)) continue;
    entries.push_back({std::string(maker), ascii_upper(part)});
  }
  return entries;
}

}  // namespace

std::optional<chip_naming> chip_by_compatible(std::string_view compatible, uint32_t present_cores) {
  for (const compatible_entry& e : chip_entries(compatible)) {
    if (!is_usable_part(e.maker)) continue;
    if (auto chip = lookup_chip_part(soc_key_kind::compatible, e.part, chip_source::device_tree,
                                     present_cores, e.maker + ','))
      return chip;
  }
  return std::nullopt;
}

std::optional<chip_naming> name_chip_by_last_compatible(std::string_view compatible) {
  const std::vector<compatible_entry> entries = chip_entries(compatible);
  if (entries.empty() || !is_usable_part(entries.back().maker)) return std::nullopt;
  const compatible_entry& last = entries.back();
  const std::string_view maker = dt_maker_name(last.maker).value_or(last.maker);
  return unlisted_chip_part(maker, last.part, chip_source::device_tree);
}

}  // namespace wafertop
