/*
 * Answers lookups in the RISC-V maker, core and chip tables by walking them from the top.
 * Single-row lookups return the first match, while the others collect pointers to the table's own
 * rows and leave the choice among them to the caller. A miss gives nullptr, nothing or an empty
 * vector.
 */
#include "arch/riscv64/riscv_cores.hpp"

#include "arch/riscv64/riscv_tables.hpp"

namespace wafertop {
namespace {

bool id_matches(uint64_t cell, uint64_t id) {
  return cell == ANY_ID || cell == id;
}

}  // namespace

std::optional<std::string_view> riscv_maker_name(uint64_t mvendorid) {
  for (const riscv_maker_row& row : RISCV_MAKER_TABLE)
    if (row.mvendorid == mvendorid) return row.name;
  return std::nullopt;
}

std::vector<const riscv_core_row*> riscv_rows_of_ids(uint64_t mvendorid, uint64_t marchid,
                                                     uint64_t mimpid) {
  std::vector<const riscv_core_row*> rows;
  // An id equal to the wildcard marker itself gets no rows, although id_matches would accept it
  // against a wildcard cell.
  if (marchid == ANY_ID || mimpid == ANY_ID) return rows;
  for (const riscv_core_row& row : RISCV_CORE_TABLE)
    if (row.confirmed && row.mvendorid == mvendorid && id_matches(row.marchid, marchid) &&
        id_matches(row.mimpid, mimpid))
      rows.push_back(&row);
  return rows;
}

bool row_has_compatible(const riscv_core_row& row, std::string_view compatible) {
  // Two blanks in a row inside a compatibles text yield an empty piece, which an empty query would
  // otherwise match.
  if (compatible.empty()) return false;
  std::string_view rest = row.compatibles;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    if (rest.substr(0, blank) == compatible) return true;
    // The last entry has no blank after it; npos + 1 would wrap to 0, remove nothing and loop
    // forever.
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
  }
  return false;
}

std::vector<const riscv_core_row*> riscv_rows_of_compatible(std::string_view compatible) {
  std::vector<const riscv_core_row*> rows;
  for (const riscv_core_row& row : RISCV_CORE_TABLE)
    if (row_has_compatible(row, compatible)) rows.push_back(&row);
  return rows;
}

const riscv_core_row* riscv_row_named(std::string_view name) {
  for (const riscv_core_row& row : RISCV_CORE_TABLE)
    if (row.name == name) return &row;
  return nullptr;
}

const riscv_chip_row* find_riscv_chip(std::string_view compatible) {
  for (const riscv_chip_row& row : RISCV_CHIP_TABLE)
    if (row.compatible == compatible) return &row;
  return nullptr;
}

std::span<const riscv_maker_row> riscv_maker_rows() {
  return RISCV_MAKER_TABLE;
}

std::span<const riscv_core_row> riscv_core_rows() {
  return RISCV_CORE_TABLE;
}

std::span<const riscv_chip_row> riscv_chip_rows() {
  return RISCV_CHIP_TABLE;
}

}  // namespace wafertop
