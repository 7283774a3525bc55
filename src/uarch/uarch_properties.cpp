/*
 * Finds a code's row by a linear scan and checks at compile time that the unknown row, which the
 * fallback returns, comes first and that no code appears twice.
 */
#include "uarch/uarch_properties.hpp"

#include <iterator>

namespace wafertop {
namespace {

constexpr bool codes_ascend() {
  for (std::size_t i = 1; i < std::size(UARCH_PROPERTIES); ++i)
    if (UARCH_PROPERTIES[i - 1].code >= UARCH_PROPERTIES[i].code) return false;
  return true;
}

static_assert(UARCH_PROPERTIES[0].code == UA_UNKNOWN);
static_assert(codes_ascend(), "one row per code, in the order of the codes");

}  // namespace

const uarch_properties& uarch_properties_of(uarch_code code) {
  for (const uarch_properties& row : UARCH_PROPERTIES)
    if (row.code == code) return row;
  return UARCH_PROPERTIES[0];
}

}  // namespace wafertop
