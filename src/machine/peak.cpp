#include "machine/peak.hpp"

#include <limits>

#include "machine/saturating.hpp"

namespace wafertop {
namespace {

constexpr uint64_t PEAK_MAX = std::numeric_limits<int64_t>::max();

uint64_t peak_mul(uint64_t a, uint64_t b) {
  return saturating_mul(a, b, PEAK_MAX);
}

uint64_t peak_add(uint64_t a, uint64_t b) {
  return saturating_add(a, b, PEAK_MAX);
}

// sum x n / d without forming sum x n: n q + n r / d for sum = d q + r.
uint64_t scaled(uint64_t sum, peak_scale scale) {
  if (sum == PEAK_MAX || scale.denominator == 0 || scale.numerator == scale.denominator) return sum;
  const uint64_t q = sum / scale.denominator, r = sum % scale.denominator;
  return peak_add(peak_mul(q, scale.numerator), peak_mul(r, scale.numerator) / scale.denominator);
}

}  // namespace

peak_estimate estimate_peak(const std::vector<core_kind>& kinds, peak_scale scale) {
  peak_estimate estimate;
  uint64_t sum = 0;
  bool any = false;
  for (const core_kind& kind : kinds) {
    for (const peak_unit& unit : kind.peak_units) {
      if (!unit.mhz || !unit.flop_per_cycle) return {};
      const uint64_t hertz = peak_mul(*unit.mhz, 1000000);
      sum = peak_add(sum, peak_mul(peak_mul(unit.count, hertz), *unit.flop_per_cycle));
      estimate.estimated = estimate.estimated || unit.estimated;
      any = true;
    }
  }
  if (!any) return {};
  estimate.flops = static_cast<int64_t>(scaled(sum, scale));
  return estimate;
}

}  // namespace wafertop
