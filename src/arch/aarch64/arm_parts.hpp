#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// What the MIDR_EL1 fields of a 64-bit ARM processor name, and the chips and
// servers known by their device tree or SMBIOS processor version.
namespace wafertop {

// MIDR_EL1: implementer [31:24], variant [23:20], architecture [19:16],
// part number [15:4], revision [3:0].
struct midr_fields {
  uint32_t implementer;
  uint32_t variant;
  uint32_t architecture;
  uint32_t part;
  uint32_t revision;
};

constexpr midr_fields decode_midr(uint32_t midr) {
  return {(midr >> 24) & 0xFFu, (midr >> 20) & 0xFu, (midr >> 16) & 0xFu, (midr >> 4) & 0xFFFu,
          midr & 0xFu};
}

// A variant cell that matches every variant.
inline constexpr int8_t ANY_VARIANT = -1;

// One core type: an implementer's part (or run of parts part_first to
// part_last), for one variant or for any.
struct arm_part_row {
  uint8_t implementer;
  uint16_t part_first;
  uint16_t part_last;
  int8_t variant;          // ANY_VARIANT: every variant
  std::string_view uarch;  // "Cortex-A76", "Neoverse-N1", "TaiShan v110", "Firestorm"
  std::string_view chip;   // "" unless the core belongs to one chip: "Apple M1 Max"
  int32_t process_nm;      // -1 unknown; -1 for ARM's licensed cores (the chip decides)
  int32_t flop_per_cycle;  // single-precision FLOP per cycle per core; -1 unknown
  bool flop_estimated;     // inferred rather than published for this core
};

// The row of an (implementer, part, variant): a row naming the variant wins
// over the row of the same part for any variant; nullptr where no row holds.
const arm_part_row* find_arm_part(uint32_t implementer, uint32_t part, uint32_t variant);

// Every row, in the table's order.
std::span<const arm_part_row> arm_part_rows();

// The maker of an implementer code ("ARM", "Apple", "HiSilicon"); nothing for
// 0 (emulators and some virtual machines) and for unknown codes.
std::optional<std::string_view> arm_maker_name(uint32_t implementer);

// The maker of a device-tree prefix: "mediatek" -> "MediaTek", "fsl" and
// "nxp" -> "NXP"; nothing for unknown prefixes.
std::optional<std::string_view> dt_maker_name(std::string_view prefix);

// A server known by the start of its shortened SMBIOS processor version,
// holding where the largest core type is (implementer, part). A server with
// two possible core types has a row for each.
struct arm_server_row {
  std::string_view prefix;  // "AWS Graviton3"
  uint8_t implementer;
  uint16_t part;
  int32_t process_nm;  // -1 unknown
};

// The row whose prefix starts the shortened version and whose core is
// (implementer, part); nullptr where none is.
const arm_server_row* find_smbios_server(std::string_view shortened_version, uint32_t implementer,
                                         uint32_t part);

// Every server row, in the table's order.
std::span<const arm_server_row> arm_server_rows();

}  // namespace wafertop
