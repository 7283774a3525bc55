#pragma once

#include <cstdint>

#include "arch/x86/uarch/cpu_signature.hpp"
#include "arch/x86/uarch/uarch_record.hpp"

// One row of a signature table: the raw fields of CPUID.1:EAX (extended family
// [27:20], family [11:8], extended model [19:16], model [7:4], stepping [3:0]) and
// the entry the row gives.
namespace wafertop {

// A cell that matches every value. Signature fields are at most 8 bits wide, so
// no field read from CPUID equals it.
inline constexpr uint32_t ANY = 0xFFFFFFFFu;

struct uarch_row {
  uint32_t ef;
  uint32_t f;
  uint32_t em;
  uint32_t m;
  uint32_t s;
  const char* name;
  uarch_code code;
  int32_t process;  // nanometres; -1 unknown
};

constexpr bool cell_matches(uint32_t cell, uint32_t value) {
  return cell == ANY || cell == value;
}

constexpr bool row_matches(const uarch_row& row, const cpu_signature& sig) {
  return row.ef == sig.ef && row.f == sig.f && cell_matches(row.em, sig.em) &&
         cell_matches(row.m, sig.m) && cell_matches(row.s, sig.s);
}

}  // namespace wafertop
