#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "arch/x86/uarch/uarch_codes.hpp"
#include "arch/x86/uarch/uarch_record.hpp"

// What the program knows about each microarchitecture code, one row per code
// in the order of the codes (the columns are described in uarch_codes.hpp).
namespace wafertop {

struct uarch_properties {
  uarch_code code;
  const char* name;  // the microarchitecture, for readers and tests
  int32_t fp_units;
  int32_t e_core_fp_units;
  bool avx512_in_peak;
  bool new_intel_logo;
};

inline constexpr uarch_properties UARCH_PROPERTIES[] = {
#define WAFERTOP_UARCH_PROPERTIES_ROW(code, name, fp_units, e_core_fp_units, avx512, new_logo) \
  {code, name, fp_units, e_core_fp_units, avx512, new_logo},
    WAFERTOP_UARCH_CODES(WAFERTOP_UARCH_PROPERTIES_ROW)
#undef WAFERTOP_UARCH_PROPERTIES_ROW
};

inline constexpr std::size_t UARCH_CODE_COUNT = std::size(UARCH_PROPERTIES);

// The row of a code; a value outside the enumeration gets the unknown row.
const uarch_properties& uarch_properties_of(uarch_code code);

// Questions about a code, answered from its row.
int32_t fp_units_per_core(uarch_code code);
bool peak_counts_avx512(uarch_code code);
// Whether Intel sells the processor under its newer logo.
bool new_intel_logo_applies(uarch_code code);
bool is_knights_landing(uarch_code code);

}  // namespace wafertop
