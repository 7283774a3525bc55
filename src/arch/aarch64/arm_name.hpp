#pragma once

#include <optional>
#include <string>
#include <string_view>

// The texts that name a 64-bit ARM processor: its device tree's SoC entry, its
// SMBIOS processor version and its microarchitecture as the Cores line prints
// it.
namespace wafertop {

// The SoC entry of a /proc/device-tree/compatible file's bytes (entries
// separated by NULs, most specific first): the last entry, or the one before
// a last generic "<maker>,arm-platform". Nothing where there is none, where
// that entry is not printable ASCII without blanks, or for a file longer than
// any device tree's compatible property (4 KiB).
std::optional<std::string> dt_soc_entry(std::string_view compatible_file);

// The chip text of an SoC entry: the chip table's name ("brcm,bcm2712" ->
// "Broadcom BCM2712"), else the maker of the prefix, or the prefix itself,
// and the part in capitals ("mediatek,mt8195" -> "MediaTek MT8195"). Nothing
// for an entry without a comma, with nothing before or after it, or that is
// not printable ASCII without blanks.
std::optional<std::string> dt_chip_name(std::string_view soc_entry);

// An SMBIOS processor version shortened: "(R)", "(TM)" and "(tm)" removed,
// runs of blanks made one, a trailing " CPU @ <number>GHz" or " @ <number>GHz"
// dropped, blanks trimmed. "AWS Graviton3 CPU @ 2.6GHz" -> "AWS Graviton3".
std::string shorten_smbios_version(std::string_view version);

// Whether an SMBIOS version says something: not blank, and none of the
// firmware's placeholders ("Not Specified", "To Be Filled By O.E.M.",
// "Default string", in any case).
bool smbios_version_says_something(std::string_view version);

// The microarchitecture without "Cortex-" or "Neoverse-" ("X3", "A715", "N1"),
// as the Cores line names its core types; other names as they are.
std::string_view short_uarch_name(std::string_view uarch);

}  // namespace wafertop
