/*
 * Searches the chip table by kind and exact key, and derives maker and process from what it holds.
 * The comparison is case-sensitive, so callers bring keys to the table's spelling first.
 */
#include "arch/aarch64/soc_keys.hpp"

#include <algorithm>

#include "arch/aarch64/soc_table.hpp"

namespace wafertop {

// The first matching row wins; the pointer refers into the table.
const soc_key_row* find_soc_key(soc_key_kind kind, std::string_view key) {
  const auto rows = soc_key_rows();
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const soc_key_row& row) {
    return row.kind == kind && row.key == key;
  });
  return it == rows.end() ? nullptr : &*it;
}

std::span<const soc_key_row> soc_key_rows() {
  return SOC_KEY_TABLE;
}

std::string_view chip_maker(std::string_view chip) {
  // A name without a blank is returned whole.
  return chip.substr(0, chip.find(' '));
}

std::optional<int32_t> chip_process(const soc_key_row& row) {
  if (row.process_nm < 1) return std::nullopt;
  return row.process_nm;
}

}  // namespace wafertop
