#include "arch/aarch64/chip_names.hpp"

#include <string>

#include "arch/aarch64/chip_lookup.hpp"
#include "arch/aarch64/hardware_line.hpp"

namespace wafertop {
namespace {

// The first part a rule reads that the table has for the rule's maker; else a
// kept bin suffix the table lacks on a part it has ("SM8150P"), printed as
// reported with the bare part's process, and looked up no further.
std::optional<chip_naming> chip_by_hardware(const std::vector<hardware_part>& parts,
                                            uint32_t cores) {
  for (const hardware_part& p : parts)
    if (auto chip = lookup_chip_part(soc_key_kind::hardware, p.key, chip_source::cpuinfo, cores))
      if (chip->maker == p.maker) return chip;
  for (const hardware_part& p : parts) {
    if (p.base == p.key) continue;
    const soc_key_row* base = find_soc_key(soc_key_kind::hardware, p.base);
    if (base == nullptr || chip_maker(base->chip) != p.maker) continue;
    if (auto chip = unlisted_chip_part(p.maker, p.key, chip_source::cpuinfo)) {
      chip->process_nm = chip_process(*base);
      return chip;
    }
  }
  return std::nullopt;
}

// A part the table lacks, of a maker the Hardware line's rules recognise.
std::optional<chip_naming> unlisted_hardware_chip(const std::vector<hardware_part>& parts) {
  for (const hardware_part& p : parts)
    if (p.unlisted_ok)
      if (auto chip = unlisted_chip_part(p.maker, p.key, chip_source::cpuinfo)) return chip;
  return std::nullopt;
}

}  // namespace

std::string_view chip_source_text(chip_source source) {
  switch (source) {
    case chip_source::cpuinfo:
      return "cpuinfo";
    case chip_source::soc:
      return "soc";
    case chip_source::device_tree:
      return "device-tree";
  }
  return "";
}

std::optional<chip_naming> name_chip(const chip_sources& sources) {
  const std::vector<hardware_part> parts = hardware_parts(sources.hardware_text);
  const uint32_t cores = sources.present_cores;
  if (auto chip = chip_by_hardware(parts, cores)) return chip;
  if (auto chip = chip_by_soc_devices(sources.soc_devices, cores)) return chip;
  if (auto chip = chip_by_compatible(sources.compatible, cores)) return chip;
  if (auto chip = unlisted_hardware_chip(parts)) return chip;
  return unlisted_soc_device_chip(sources.soc_devices);
}

std::string chip_full_name(const chip_naming& chip) {
  const std::string_view name = chip.name;
  const bool ends_with_part =
      name.ends_with(chip.part) &&
      (name.size() == chip.part.size() || name[name.size() - chip.part.size() - 1] == ' ');
  if (chip.part.empty() || ends_with_part) return chip.name;
  return chip.name + " (" + chip.part + ')';
}

std::string chip_debug_text(const chip_naming& chip) {
  const auto& said = chip.correction;
  std::string text = chip.name + " (" + std::string(chip_source_text(chip.source)) + ' ';
  if (!said) return text + chip.part + ')';
  text += said->reported_part;
  if (said->present_cores == 0) return text + ", an early name of " + chip.part + ')';
  return text + ", " + std::to_string(said->present_cores) + " present cores)";
}

}  // namespace wafertop
