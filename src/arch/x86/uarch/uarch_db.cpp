/*
 * Turns a CPUID signature into a microarchitecture record by scanning the vendor's table from the
 * top; a signature that no row matches is reported as an internal error and still yields a usable
 * unknown entry.
 */
#include "arch/x86/uarch/uarch_db.hpp"

#include <span>

#include "arch/x86/uarch/amd_uarch_table.hpp"
#include "arch/x86/uarch/intel_uarch_table.hpp"
#include "cli/diagnostics.hpp"

namespace wafertop {
namespace {

std::span<const uarch_row> rows_of(signature_table table) {
  if (table == SIGNATURE_TABLE_INTEL) return INTEL_UARCH_TABLE;
  return AMD_UARCH_TABLE;
}

}  // namespace

uarch_record find_uarch(signature_table table, const cpu_signature& sig) {
  // The first match wins, so a row with an exact stepping has to stand above a row with ANY there.
  for (const uarch_row& row : rows_of(table)) {
    if (row_matches(row, sig)) return {row.code, row.name, row.process};
  }
  report_internal_error(
      "Unknown microarchitecture detected: M=0x%.8X EM=0x%.8X F=0x%.8X EF=0x%.8X S=0x%.8X", sig.m,
      sig.em, sig.f, sig.ef, sig.s);
  // The process is unknown too, so the technology text says "Unknown" without
  // a second error.
  return {UA_UNKNOWN, STRING_UNKNOWN, -1};
}

uarch_record identify_uarch(signature_table table, uint32_t leaf1_eax) {
  return find_uarch(table, signature_of_leaf1(leaf1_eax));
}

}  // namespace wafertop
