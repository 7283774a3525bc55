/*
 * Answers questions about a microarchitecture code by using the code itself as the index into the
 * property table, which holds only because the compile-time checks here prove that row i carries
 * code i.
 */
#include "arch/x86/uarch/uarch_properties.hpp"

namespace wafertop {
namespace {

constexpr bool row_index_is_code() {
  for (std::size_t i = 0; i < UARCH_CODE_COUNT; ++i)
    if (static_cast<std::size_t>(UARCH_PROPERTIES[i].code) != i) return false;
  return true;
}

static_assert(UARCH_PROPERTIES[0].code == UA_UNKNOWN);
static_assert(row_index_is_code(), "the row of a code is at the code's index");

}  // namespace

const uarch_properties& uarch_properties_of(uarch_code code) {
  const auto index = static_cast<std::size_t>(code);
  // A negative value converts to a huge index and gets the unknown row too.
  return index < UARCH_CODE_COUNT ? UARCH_PROPERTIES[index] : UARCH_PROPERTIES[0];
}

// On a hybrid part this is the performance cores' count: UA_ALDER_LAKE gives 2, while its
// efficiency cores' 1 stays in e_core_fp_units.
int32_t fp_units_per_core(uarch_code code) {
  return uarch_properties_of(code).fp_units;
}

bool peak_counts_avx512(uarch_code code) {
  return uarch_properties_of(code).avx512_in_peak;
}

bool new_intel_logo_applies(uarch_code code) {
  return uarch_properties_of(code).new_intel_logo;
}

bool is_knights_landing(uarch_code code) {
  return code == UA_KNIGHTS_LANDING;
}

}  // namespace wafertop
