/*
 * Finds the name, chip, process and logo of a machine by trying sources in a fixed order until one
 * answers. name_arm_machine looks up the table row of the largest core, and first_name then asks
 * the SMBIOS version, the chip sources, the chip in the core's row and the last compatible string,
 * and falls back to the maker's name. Each source builds a complete arm_machine_name through
 * partless, named_chip or maker_name. The logo is settled last, because it depends on whether the
 * name found is a listed chip.
 */
#include "arch/aarch64/arm_machine_name.hpp"

#include <algorithm>
#include <iterator>

#include "arch/aarch64/arm_name.hpp"
#include "arch/aarch64/arm_parts.hpp"
#include "arch/aarch64/chip_names.hpp"
#include "cli/diagnostics.hpp"
#include "platform/kernel_text.hpp"

namespace wafertop {
namespace {

constexpr uint32_t APPLE = 0x61;

// The makers with a logo of their own: by the first word of a chip's name, and
// by the MIDR implementer of the largest core.
struct maker_logo {
  std::string_view maker;
  // An empty value equals no implementer, so such a row is found only by the maker's name.
  std::optional<uint32_t> implementer;  // none: the maker licenses its cores
  logo_family logo;
};

// clang-format off
constexpr maker_logo MAKER_LOGOS[] = {
    // maker       implementer   logo
    {"Apple",      0x61,         logo_family::apple},
    {"Samsung",    0x53,         logo_family::samsung},
    {"MediaTek",   std::nullopt, logo_family::mediatek},
    {"Qualcomm",   0x51,         logo_family::qualcomm},
    {"NVIDIA",     0x4E,         logo_family::nvidia},
};
// clang-format on

logo_family logo_of_maker(std::string_view maker) {
  // The match is exact and case-sensitive; a maker without a row gets the ARM logo.
  for (const maker_logo& m : MAKER_LOGOS)
    if (m.maker == maker) return m.logo;
  return logo_family::arm;
}

logo_family logo_of_implementer(const arm_core_type* largest) {
  if (largest == nullptr || !largest->midr_known) return logo_family::arm;
  for (const maker_logo& m : MAKER_LOGOS)
    if (m.implementer == largest->implementer) return m.logo;
  return logo_family::arm;
}

// Trimmed, each control byte (and each byte past ASCII) as "?".
std::string printable(std::string_view text) {
  // Bytes are replaced one for one, so a tab inside the text becomes "?" and the length stays the
  // same until the outer spaces are cut.
  std::string out;
  for (const char c : trimmed_file_text(text)) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte > 0x7E ? '?' : c;
  }
  const std::size_t end = out.find_last_not_of(' ');
  const std::size_t start = out.find_first_not_of(' ');
  // Text that is empty or all spaces has no start and gives an empty string.
  return start == std::string::npos ? std::string{} : out.substr(start, end - start + 1);
}

// Process sizes below 1, such as the -1 used here for unknown, become an empty value in the chip
// facts.
std::optional<int64_t> known_process(int32_t nm) {
  return nm >= 1 ? std::optional<int64_t>{nm} : std::nullopt;
}

// A chip named without a part of its own: "(smbios)", "(core)".
arm_machine_name partless(std::string full, std::string short_name, int32_t process_nm,
                          std::string_view source) {
  // The debug text joins the short name and the source: "X" from "core" gives "X (core)".
  arm_machine_name n;
  n.full = std::move(full);
  n.short_name = short_name;
  n.process_nm = process_nm;
  n.chip = chip_facts{short_name, std::nullopt, known_process(process_nm), source};
  n.debug_text = short_name + " (" + std::string(source) + ")";
  return n;
}

std::optional<arm_machine_name> smbios_name(const arm_record& r, const arm_core_type* largest) {
  // A version that says nothing counts as absent, which lets first_name go on to the next source.
  if (!r.smbios_version || !smbios_version_says_something(*r.smbios_version)) return std::nullopt;
  const std::string short_name = printable(shorten_smbios_version(*r.smbios_version));
  // The process stays unknown unless a server row matches both the shortened name and the largest
  // core's implementer and part.
  int32_t process_nm = -1;
  if (largest != nullptr)
    if (const arm_server_row* s =
            find_smbios_server(short_name, largest->implementer, largest->part))
      process_nm = s->process_nm;
  return partless(printable(*r.smbios_version), short_name, process_nm, "smbios");
}

arm_machine_name named_chip(const chip_naming& chip) {
  arm_machine_name n;
  n.full = chip_full_name(chip);
  n.short_name = chip.name;
  // The plain field needs a number, so an unknown process becomes -1, while the chip facts below
  // keep it empty.
  n.process_nm = chip.process_nm.value_or(-1);
  n.chip = chip_facts{chip.name, chip.part, chip.process_nm, chip_source_text(chip.source)};
  n.debug_text = chip_debug_text(chip);
  n.listed = chip.listed;
  // An unlisted chip gets its logo later, in name_arm_machine, from the implementer of the largest
  // core.
  if (chip.listed) n.logo = logo_of_maker(chip.maker);
  return n;
}

// Missing texts are passed as empty strings, but present_cores is set only when the system gives
// the present set.
chip_sources sources_of(const arm_record& r) {
  chip_sources s;
  s.hardware_text = r.hardware.value_or("");
  for (const linux_soc_device& d : r.socs)
    s.soc_devices.push_back(soc_device_files{d.family.value_or(""), d.machine.value_or(""),
                                             d.soc_id.value_or(""), d.vendor.value_or("")});
  s.compatible = r.dt_compatible.value_or("");
  if (r.present)
    s.present_cores = static_cast<uint32_t>(std::min<uint64_t>(r.present->count(), UINT32_MAX));
  return s;
}

std::optional<arm_machine_name> core_chip_name(const arm_part_row* row) {
  // Many cores belong to no single chip; a row with an empty chip lets the search continue.
  if (row == nullptr || row->chip.empty()) return std::nullopt;
  const std::string chip(row->chip);
  return partless(chip, chip, row->process_nm, "core");
}

// "ARM Neoverse-V1"; "Apple (virtual)" for a guest on a Mac; the maker alone
// where the table does not know its part; "Unknown" without a maker. No chip.
arm_machine_name maker_name(const arm_core_type* largest, const arm_part_row* row) {
  std::string text = STRING_UNKNOWN;
  if (largest != nullptr && largest->midr_known) {
    if (const auto maker = arm_maker_name(largest->implementer)) {
      text.assign(*maker);
      // This test precedes the row's, so Apple's part 0 is shown as virtual even if the table has
      // a row for it.
      if (largest->implementer == APPLE && largest->part == 0) {
        text.append(" (virtual)");
      } else if (row != nullptr) {
        text.push_back(' ');
        text.append(row->uarch);
      }
    }
  }
  arm_machine_name n;
  n.full = n.short_name = text;
  return n;
}

arm_machine_name first_name(const arm_record& r, const arm_core_type* largest,
                            const arm_part_row* row) {
  // The order is the priority: a usable SMBIOS version wins even where the chip sources would name
  // a chip. maker_name comes last because it always returns a name, if only "Unknown".
  if (auto n = smbios_name(r, largest)) return *n;
  if (auto chip = name_chip(sources_of(r))) return named_chip(*chip);
  if (auto n = core_chip_name(row)) return *n;
  if (auto chip = name_chip_by_last_compatible(r.dt_compatible.value_or("")))
    return named_chip(*chip);
  return maker_name(largest, row);
}

}  // namespace

arm_machine_name name_arm_machine(const arm_record& r, const std::vector<arm_core_type>& types) {
  const arm_core_type* largest = types.empty() ? nullptr : &types.front();
  const arm_part_row* row = nullptr;
  if (largest != nullptr && largest->midr_known && largest->first_processor < r.processors.size()) {
    // The row needs the variant, which the type does not hold, so the fields are taken from the
    // MIDR of the type's first processor.
    const midr_fields m = midr_fields_of(r.processors[largest->first_processor].midr.value_or(0));
    row = find_arm_part(m.implementer, m.part, m.variant);
  }
  arm_machine_name n = first_name(r, largest, row);
  // A chip of the table draws its maker's logo; any other name its largest core's.
  if (!n.listed) n.logo = logo_of_implementer(largest);
  return n;
}

}  // namespace wafertop
