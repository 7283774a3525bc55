/*
 * Linear searches over the tables turn processor ID codes, device-tree prefixes and SMBIOS version
 * texts into rows or maker names. A miss gives nullptr or nullopt, which callers must check. The
 * returned rows and spans point into the tables themselves, not into copies.
 */
#include "arch/aarch64/arm_parts.hpp"

#include "arch/aarch64/arm_part_table.hpp"

namespace wafertop {
namespace {

bool holds_part(const arm_part_row& row, uint32_t implementer, uint32_t part) {
  return row.implementer == implementer && row.part_first <= part && part <= row.part_last;
}

}  // namespace

const arm_part_row* find_arm_part(uint32_t implementer, uint32_t part, uint32_t variant) {
  const arm_part_row* any_variant = nullptr;
  for (const arm_part_row& row : ARM_PART_TABLE) {
    if (!holds_part(row, implementer, part)) continue;
    // An any-variant row is only remembered, since a row naming the exact variant may still
    // follow; returning here would make the result depend on table order.
    if (row.variant == ANY_VARIANT)
      any_variant = &row;
    else if (static_cast<uint32_t>(row.variant) == variant)
      return &row;
  }
  return any_variant;
}

std::span<const arm_part_row> arm_part_rows() {
  return ARM_PART_TABLE;
}

std::optional<std::string_view> arm_maker_name(uint32_t implementer) {
  for (const arm_maker_row& row : ARM_MAKER_TABLE)
    if (row.implementer == implementer) return row.name;
  return std::nullopt;
}

std::optional<std::string_view> dt_maker_name(std::string_view prefix) {
  for (const dt_maker_row& row : DT_MAKER_TABLE)
    if (row.prefix == prefix) return row.name;
  return std::nullopt;
}

const arm_server_row* find_smbios_server(std::string_view shortened_version, uint32_t implementer,
                                         uint32_t part) {
  // The first match wins, so where one prefix starts another for the same core, the longer must
  // come first in the table.
  for (const arm_server_row& row : ARM_SERVER_TABLE)
    if (shortened_version.starts_with(row.prefix) && row.implementer == implementer &&
        row.part == part)
      return &row;
  return nullptr;
}

std::span<const arm_server_row> arm_server_rows() {
  return ARM_SERVER_TABLE;
}

}  // namespace wafertop
