/*
 * Turns a reported part into a named chip: the part is checked, corrected for the present core
 * count, made into a key and looked up, and the row found fills the naming. A part without a row
 * gives nothing, and a separate function then builds a name from maker and part alone.
 */
#include "arch/aarch64/chip_lookup.hpp"

#include <string>

#include "arch/aarch64/chip_rules.hpp"
#include "arch/aarch64/chip_text.hpp"

namespace wafertop {
namespace {

// Rows match in exact case, and an unknown count (0) meets only rows that hold for any count.
// "MSM8916" with 8 cores gives "MSM8939"; with 4 it has no correction.
const chip_correction_row* correction_of(std::string_view part, uint32_t present_cores) {
  for (const chip_correction_row& row : CHIP_CORRECTIONS)
    if (part == row.reported && (row.present_cores == 0 || row.present_cores == present_cores))
      return &row;
  return nullptr;
}

}  // namespace

chip_naming chip_of_row(const soc_key_row& row, std::string_view part, chip_source source) {
  chip_naming chip;
  chip.name = std::string(row.chip);
  chip.part = std::string(part);
  chip.process_nm = chip_process(row);
  chip.source = source;
  chip.maker = std::string(chip_maker(row.chip));
  chip.listed = true;
  return chip;
}

std::optional<chip_naming> lookup_chip_part(soc_key_kind kind, std::string_view part,
                                            chip_source source, uint32_t present_cores,
                                            std::string_view key_prefix) {
  if (!is_usable_part(part)) return std::nullopt;
  const chip_correction_row* correction = correction_of(part, present_cores);
  // Corrected once, not repeatedly: "MSM8216" becomes "MSM8916" and stays so even with 8 cores.
  const std::string_view actual = correction != nullptr ? correction->actual : part;
  const std::string key =
      key_prefix.empty() ? std::string(actual) : std::string(key_prefix) + ascii_lower(actual);
  const soc_key_row* row = find_soc_key(kind, key);
  if (row == nullptr) return std::nullopt;
  chip_naming chip = chip_of_row(*row, actual, source);
  // The naming's part is already the corrected one, so the reported text is kept here for the
  // debug report.
  if (correction != nullptr)
    chip.correction = chip_correction{std::string(part), correction->present_cores};
  return chip;
}

// Leaves listed false and the process unset, as no row backs this name.
std::optional<chip_naming> unlisted_chip_part(std::string_view maker, std::string_view part,
                                              chip_source source) {
  if (!is_usable_part(part)) return std::nullopt;
  chip_naming chip;
  chip.name = std::string(maker) + ' ' + std::string(part);
  chip.part = std::string(part);
  chip.source = source;
  chip.maker = std::string(maker);
  return chip;
}

}  // namespace wafertop
