// The soc devices: Qualcomm's socinfo (a decimal soc_id and the part as
// machine), Samsung's chip id (the EXYNOS word) and the firmware's SMCCC SoC
// id ("jep106:<bank><maker>:<soc>").
#include <algorithm>
#include <string>

#include "arch/aarch64/chip_lookup.hpp"
#include "arch/aarch64/chip_rules.hpp"
#include "arch/aarch64/chip_text.hpp"

namespace wafertop {
namespace {

constexpr std::string_view SMCCC_PREFIX = "jep106:";
constexpr std::string_view EXYNOS_WORD = "EXYNOS";

bool is_decimal(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_ascii_digit);
}

// Mainline and vendor socinfo say Snapdragon or Qualcomm; older vendor
// kernels put just "Snapdragon" in machine, which names nothing.
bool is_qualcomm(const soc_device_files& d) {
  return equals_ignoring_case(trim_chip_text(d.family), "Snapdragon") ||
         starts_with_ignoring_case(trim_chip_text(d.vendor), MAKER_QUALCOMM);
}

bool is_samsung(const soc_device_files& d) {
  return starts_with_ignoring_case(trim_chip_text(d.family), MAKER_SAMSUNG) ||
         starts_with_ignoring_case(trim_chip_text(d.machine), MAKER_SAMSUNG);
}

std::string qualcomm_machine(const soc_device_files& d) {
  const std::string machine = ascii_upper(trim_chip_text(d.machine));
  return machine == "SNAPDRAGON" ? std::string() : machine;
}

// "Samsung <board> board based on EXYNOS8895": its EXYNOS<digits> word.
std::string exynos_word(std::string_view machine) {
  const std::string upper = ascii_upper(machine);
  for (const std::string_view word : blank_separated_words(upper))
    if (word.starts_with(EXYNOS_WORD) && is_decimal(word.substr(EXYNOS_WORD.size())))
      return std::string(word);
  return {};
}

// A Samsung soc_id in capitals ("EXYNOS850", "GS101").
std::string samsung_soc_id(const soc_device_files& d) {
  const std::string id = ascii_upper(trim_chip_text(d.soc_id));
  return is_samsung(d) || std::string_view(id).starts_with(EXYNOS_WORD) ? id : std::string();
}

// soc_id first, then machine. An SMCCC id names only the chips the table
// knows it for: the maker code is the CPU die's, which need not be the chip's
// maker (the NVIDIA GB10 carries MediaTek's).
std::optional<chip_naming> chip_of_device(const soc_device_files& d, uint32_t cores) {
  const std::string_view id = trim_chip_text(d.soc_id);
  if (starts_with_ignoring_case(id, SMCCC_PREFIX)) {
    if (!is_usable_part(id)) return std::nullopt;
    const soc_key_row* row = find_soc_key(soc_key_kind::jep106, ascii_lower(id));
    return row != nullptr ? std::optional(chip_of_row(*row, id, chip_source::soc)) : std::nullopt;
  }
  const bool qualcomm = is_qualcomm(d);
  if (qualcomm && is_decimal(id))
    if (auto chip = lookup_chip_part(soc_key_kind::qcom_soc_id, id, chip_source::soc, cores))
      return chip;
  if (auto chip =
          lookup_chip_part(soc_key_kind::exynos_soc_id, samsung_soc_id(d), chip_source::soc, cores))
    return chip;
  if (qualcomm)
    if (auto chip = lookup_chip_part(soc_key_kind::soc0_machine, qualcomm_machine(d),
                                     chip_source::soc, cores))
      return chip;
  if (is_samsung(d))
    return lookup_chip_part(soc_key_kind::exynos_soc_id, exynos_word(d.machine), chip_source::soc,
                            cores);
  return std::nullopt;
}

}  // namespace

std::optional<chip_naming> chip_by_soc_devices(const std::vector<soc_device_files>& devices,
                                               uint32_t present_cores) {
  for (const soc_device_files& d : devices)
    if (auto chip = chip_of_device(d, present_cores)) return chip;
  return std::nullopt;
}

std::optional<chip_naming> unlisted_soc_device_chip(const std::vector<soc_device_files>& devices) {
  for (const soc_device_files& d : devices) {
    if (is_qualcomm(d))
      if (auto chip = unlisted_chip_part(MAKER_QUALCOMM, qualcomm_machine(d), chip_source::soc))
        return chip;
    if (is_samsung(d)) {
      std::string part = samsung_soc_id(d);
      if (!is_usable_part(part)) part = exynos_word(d.machine);
      if (auto chip = unlisted_chip_part(MAKER_SAMSUNG, part, chip_source::soc)) return chip;
    }
  }
  return std::nullopt;
}

}  // namespace wafertop
