/*
 * Turns the CPUID.1:EAX signature into a microarchitecture entry. identify_uarch splits the
 * register into five fields, find_uarch picks the table by vendor, and find_in_table copies the
 * first matching row into a record.
 */
#include "uarch/uarch_db.hpp"

#include <span>

#include "cli/diagnostics.hpp"
#include "probe/cpuid.hpp"
#include "uarch/amd_uarch_table.hpp"
#include "uarch/intel_uarch_table.hpp"

namespace wafertop {
namespace {

uarch_record find_in_table(std::span<const uarch_row> table, uint32_t ef, uint32_t f, uint32_t em,
                           uint32_t m, uint32_t s) {
  // The first match wins, so where two rows cover the same signature the narrower one has to stand
  // first.
  for (const uarch_row& row : table) {
    if (row_matches(row, ef, f, em, m, s)) return {row.code, row.name, row.process};
  }
  report_internal_error(
      "Unknown microarchitecture detected: M=0x%.8X EM=0x%.8X F=0x%.8X EF=0x%.8X S=0x%.8X", m, em,
      f, ef, s);
  // The process is unknown too, so the technology text says "Unknown" without
  // a second error.
  return {UA_UNKNOWN, STRING_UNKNOWN, -1};
}

}  // namespace

uarch_record find_uarch_intel(uint32_t ef, uint32_t f, uint32_t em, uint32_t m, uint32_t s) {
  return find_in_table(INTEL_UARCH_TABLE, ef, f, em, m, s);
}

uarch_record find_uarch_amd(uint32_t ef, uint32_t f, uint32_t em, uint32_t m, uint32_t s) {
  return find_in_table(AMD_UARCH_TABLE, ef, f, em, m, s);
}

uarch_record find_uarch(const cpu_record& cpu, uint32_t ef, uint32_t f, uint32_t em, uint32_t m,
                        uint32_t s) {
  if (cpu.vendor == VENDOR_INTEL) return find_uarch_intel(ef, f, em, m, s);
  return find_uarch_amd(ef, f, em, m, s);
}

uarch_record identify_uarch(const cpu_record& cpu) {
  // CPUID.1:EAX is the signature; bits 15:12 and 31:28 are not part of it.
  const uint32_t eax = cpuid_query(1, 0).eax;
  // The extended fields are not folded in here: EAX 0x000306C3 gives ef 0, f 6, em 3, m 12 and s
  // 3, and the tables must match on those raw values.
  return find_uarch(cpu, bits(eax, 27, 20), bits(eax, 11, 8), bits(eax, 19, 16), bits(eax, 7, 4),
                    bits(eax, 3, 0));
}

}  // namespace wafertop
