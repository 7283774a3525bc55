#include "machine/peak.hpp"

#include <limits>

namespace wafertop {
namespace {

constexpr uint64_t PEAK_MAX = std::numeric_limits<int64_t>::max();

// a x b, or PEAK_MAX when the product would exceed it.
uint64_t saturating_mul(uint64_t a, uint64_t b) {
  if (a != 0 && b > PEAK_MAX / a) return PEAK_MAX;
  return a * b;
}

uint64_t saturating_add(uint64_t a, uint64_t b) {
  return b > PEAK_MAX - a ? PEAK_MAX : a + b;
}

// sum x n / d without forming sum x n: n q + n r / d for sum = d q + r.
uint64_t scaled(uint64_t sum, peak_scale scale) {
  if (sum == PEAK_MAX || scale.denominator == 0 || scale.numerator == scale.denominator) return sum;
  const uint64_t q = sum / scale.denominator, r = sum % scale.denominator;
  return saturating_add(saturating_mul(q, scale.numerator),
                        saturating_mul(r, scale.numerator) / scale.denominator);
}

}  // namespace

peak_estimate estimate_peak(const std::vector<core_kind>& kinds, peak_scale scale) {
  peak_estimate estimate;
  uint64_t sum = 0;
  bool any = false;
  for (const core_kind& kind : kinds) {
    for (const peak_unit& unit : kind.peak_units) {
      if (!unit.mhz || !unit.flop_per_cycle) return {};
      const uint64_t hertz = saturating_mul(*unit.mhz, 1000000);
      sum = saturating_add(sum,
                           saturating_mul(saturating_mul(unit.count, hertz), *unit.flop_per_cycle));
      estimate.estimated = estimate.estimated || unit.estimated;
      any = true;
    }
  }
  if (!any) return {};
  estimate.flops = static_cast<int64_t>(scaled(sum, scale));
  return estimate;
}

}  // namespace wafertop
