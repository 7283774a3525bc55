#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/facts.hpp"

// The peak-performance estimate of every architecture, from the kinds of core.
namespace wafertop {

// A factor the whole sum is scaled by (a part whose units cannot all issue at
// once every cycle).
struct peak_scale {
  uint64_t numerator = 1;
  uint64_t denominator = 1;
};

struct peak_estimate {
  std::optional<int64_t> flops;  // none where a figure is missing
  bool estimated = false;        // a FLOP figure it used is an estimate
};

// The sum over every kind's units of count x MHz x 10^6 x FLOP per cycle,
// saturating at the largest value a peak holds, then scaled (truncated; a
// saturated sum stays saturated). Nothing without any unit, or where a unit
// has no clock or no FLOP figure.
peak_estimate estimate_peak(const std::vector<core_kind>& kinds, peak_scale scale = {});

}  // namespace wafertop
