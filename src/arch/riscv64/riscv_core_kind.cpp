/*
 * Finds the table row for a kind of RISC-V core and derives the texts a report shows from it.
 * riscv_kind_of reduces a processor to its ids and uarch text, and name_riscv_kind tries the ids,
 * that text and the chip's core in turn, stopping at the first hit. A null row or chip is an
 * ordinary input to the functions after it and means unknown.
 */
#include "arch/riscv64/riscv_core_kind.hpp"

#include <cstdio>
#include <vector>

#include "arch/riscv64/riscv_cores.hpp"

namespace wafertop {
namespace {

const riscv_core_row* by_ids(const riscv_ids& ids) {
  if (!ids.mvendorid || !ids.marchid || !ids.mimpid) return nullptr;
  const std::vector<const riscv_core_row*> rows =
      riscv_rows_of_ids(*ids.mvendorid, *ids.marchid, *ids.mimpid);
  // When a triple fits several rows, picking one would be a guess, so the caller goes on to the
  // uarch text.
  return rows.size() == 1 ? rows.front() : nullptr;
}

// The best of several rows of one compatible: the vector the kernel reports
// first, then the kind's maker.
const riscv_core_row* by_compatible(const riscv_kind& kind, bool vector_1_0) {
  const riscv_core_row* best = nullptr;
  // Starting at -1 lets a row that scores 0 win, so a match on the compatible alone is enough for
  // a name.
  int best_score = -1;
  for (const riscv_core_row* row : riscv_rows_of_compatible(kind.uarch)) {
    // The vector weighs 2 and the maker 1, so a row right only on the vector beats one right only
    // on the maker. Equal scores keep the earlier table row.
    const int score = ((row->vector == RISCV_RVV_1_0) == vector_1_0 ? 2 : 0) +
                      (kind.ids.mvendorid == row->mvendorid ? 1 : 0);
    if (score > best_score) {
      best = row;
      best_score = score;
    }
  }
  return best;
}

std::string hex_or_unknown(const std::optional<uint64_t>& id) {
  if (!id) return "unknown";
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(*id));
  return text;
}

}  // namespace

riscv_kind riscv_kind_of(const riscv_processor& p) {
  const std::optional<std::string>& uarch = p.uarch ? p.uarch : p.node_compatible;
  return {riscv_ids_of(p), uarch.value_or("")};
}

riscv_core_name name_riscv_kind(const riscv_kind& kind, bool vector_1_0,
                                const riscv_chip_row* chip) {
  if (const riscv_core_row* row = by_ids(kind.ids)) return {row, riscv_naming::ids};
  if (const riscv_core_row* row = by_compatible(kind, vector_1_0))
    return {row, riscv_naming::compatible};
  if (chip != nullptr)
    if (const riscv_core_row* row = riscv_row_named(chip->core)) return {row, riscv_naming::chip};
  return {};
}

std::string_view riscv_core_text(const riscv_core_name& name) {
  return name.row != nullptr ? name.row->name : std::string_view("Unknown");
}

std::string_view riscv_short_core_name(std::string_view name) {
  const std::size_t blank = name.find(' ');
  // Only the first word is dropped, and a name of one word, such as "Unknown", comes back whole.
  return blank == std::string_view::npos ? name : name.substr(blank + 1);
}

bool riscv_reports_unknown_core(const riscv_kind& kind, const riscv_core_name& name) {
  return name.row == nullptr && kind.ids.mvendorid &&
         riscv_maker_name(*kind.ids.mvendorid).has_value();
}

std::string riscv_unknown_core_text(const riscv_kind& kind) {
  return "Unknown RISC-V core detected: mvendorid " + hex_or_unknown(kind.ids.mvendorid) +
         ", marchid " + hex_or_unknown(kind.ids.marchid) + ", mimpid " +
         hex_or_unknown(kind.ids.mimpid);
}

std::string_view riscv_machine_name(const riscv_chip_row* chip, const riscv_core_name& largest) {
  if (chip != nullptr) return chip->name;
  return riscv_core_text(largest);
}

std::optional<int32_t> riscv_process_nm(const riscv_chip_row* chip) {
  // A process of 0 or below counts as not known, even in a row marked certain.
  if (chip == nullptr || !chip->process_certain || chip->process_nm <= 0) return std::nullopt;
  return chip->process_nm;
}

}  // namespace wafertop
