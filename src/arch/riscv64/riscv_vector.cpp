/*
 * Reduces what the kernel reports for each processor to a few flags, then picks one vector kind
 * for the whole machine from them. The flags come first, since both deciders read only them and,
 * in one case, the core rows. The chosen kind then determines where the length is taken from, and
 * the resulting pair is turned into text or names.
 */
#include "arch/riscv64/riscv_vector.hpp"

#include <algorithm>

#include "arch/riscv64/riscv_values.hpp"

namespace wafertop {
namespace {

constexpr uint64_t THEAD_MVENDORID = 0x5B7;
constexpr uint64_t EXT_V = uint64_t{1} << 2;          // IMA_EXT_0's IMA_V
constexpr uint64_t THEAD_XTHEADVECTOR = uint64_t{1};  // VENDOR_EXT_THEAD_0 bit 0

bool thead_legacy(const riscv_ids& ids) {
  return ids.mvendorid == THEAD_MVENDORID && ids.marchid == uint64_t{0} &&
         ids.mimpid == uint64_t{0};
}

}  // namespace

riscv_vector_evidence riscv_vector_evidence_of(std::span<const riscv_processor> processors,
                                               const riscv_common_isa& isa,
                                               std::optional<uint64_t> hwcap) {
  riscv_vector_evidence e;
  e.hwprobe_known = !processors.empty();
  // Starts true so that one processor without the bit clears it for good, while the flags that
  // need just one processor start false.
  e.hwprobe_v = true;
  for (const riscv_processor& p : processors) {
    const std::optional<uint64_t> ext = riscv_hwprobe_value(p, HWPROBE_IMA_EXT_0);
    e.hwprobe_known = e.hwprobe_known && ext.has_value();
    e.hwprobe_v = e.hwprobe_v && (ext.value_or(0) & EXT_V) != 0;
    const uint64_t thead = riscv_hwprobe_value(p, HWPROBE_VENDOR_EXT_THEAD_0).value_or(0);
    e.xthead_bit = e.xthead_bit || (thead & THEAD_XTHEADVECTOR) != 0;
    // The three IDs are tested together on one processor, so values from different processors
    // cannot combine into a match.
    e.thead_legacy_ids = e.thead_legacy_ids || thead_legacy(riscv_ids_of(p));
  }
  // Matters for an empty list, where the loop never ran and the starting true would otherwise
  // survive.
  e.hwprobe_v = e.hwprobe_known && e.hwprobe_v;
  e.v_letter =
      (isa.letters & riscv_letter('v')) != 0 || (hwcap.value_or(0) & riscv_letter('v')) != 0;
  return e;
}

bool riscv_reports_vector_1_0(const riscv_vector_evidence& e) {
  // A complete answer is final even when negative: a "v" letter cannot overturn it.
  if (e.hwprobe_known) return e.hwprobe_v;
  return e.v_letter && !e.thead_legacy_ids && !e.xthead_bit;
}

riscv_vector riscv_machine_vector(const riscv_vector_evidence& e,
                                  std::span<const riscv_core_row* const> rows) {
  if (e.hwprobe_v) return RISCV_RVV_1_0;
  const bool row_xthead = std::any_of(rows.begin(), rows.end(), [](const riscv_core_row* row) {
    return row != nullptr && row->vector == RISCV_XTHEAD_0_7_1;
  });
  // Comes before the plain "v" test below, which would otherwise report RVV 1.0 for the older
  // unit.
  if (e.xthead_bit || row_xthead || (e.v_letter && e.thead_legacy_ids)) return RISCV_XTHEAD_0_7_1;
  if (!e.hwprobe_known && e.v_letter) return RISCV_RVV_1_0;
  return RISCV_NO_VECTOR;
}

riscv_simd riscv_simd_of(riscv_vector vector, std::span<const riscv_core_row* const> rows,
                         std::optional<uint64_t> vlenb) {
  riscv_simd simd{vector, std::nullopt};
  if (vector == RISCV_RVV_1_0) {
    // A vlenb of 32 gives 256 bits; 48 is no power of two, so the length stays empty while the
    // vector is kept.
    if (const std::optional<uint32_t> bytes = usable_vlenb(vlenb)) simd.vector_bits = *bytes * 8;
  } else if (vector == RISCV_XTHEAD_0_7_1) {
    for (const riscv_core_row* row : rows)
      if (row != nullptr && row->vector == RISCV_XTHEAD_0_7_1 && row->vlen_bits > 0) {
        simd.vector_bits = static_cast<uint32_t>(row->vlen_bits);
        break;
      }
  }
  return simd;
}

std::string riscv_simd_text(const riscv_simd& simd) {
  std::string text;
  if (simd.vector == RISCV_RVV_1_0)
    text = "RVV 1.0";
  else if (simd.vector == RISCV_XTHEAD_0_7_1)
    text = "XTheadVector";
  else
    return "No";
  if (simd.vector_bits) text += " (" + std::to_string(*simd.vector_bits) + "-bit)";
  return text;
}

std::vector<std::string_view> riscv_simd_names(const riscv_simd& simd) {
  if (simd.vector == RISCV_RVV_1_0) return {"RVV"};
  if (simd.vector == RISCV_XTHEAD_0_7_1) return {"XTheadVector"};
  return {};
}

}  // namespace wafertop
