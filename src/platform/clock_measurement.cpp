#include "platform/clock_measurement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace wafertop {
namespace {

constexpr int ADDITIONS_PER_TRIP = 8;

// b - a, wrapping instead of overflowing on a clock gone wrong.
int64_t elapsed(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(b) - static_cast<uint64_t>(a));
}

}  // namespace

std::optional<uint32_t> fastest_clock_mhz(std::span<const clock_sample> samples) {
  std::optional<uint32_t> fastest;
  for (const clock_sample& s : samples) {
    if (s.additions == 0 || s.nanoseconds <= 0) continue;
    const double mhz =
        std::round(static_cast<double>(s.additions) * 1000.0 / static_cast<double>(s.nanoseconds));
    if (mhz < 1.0 || mhz > static_cast<double>(std::numeric_limits<uint32_t>::max())) continue;
    const auto value = static_cast<uint32_t>(mhz);
    if (!fastest || value > *fastest) fastest = value;
  }
  return fastest;
}

std::optional<uint32_t> measure_clock_mhz(const monotonic_clock& now_ns, const addition_chain& add,
                                          const clock_measurement_plan& plan) {
  uint32_t steps_left = plan.max_steps;
  uint64_t additions = 0;
  int64_t now = now_ns();
  const int64_t start = now;
  // One step of work, then the time; false once the work is used up.
  const auto step = [&] {
    if (steps_left == 0) return false;
    --steps_left;
    additions += add(plan.step_additions);
    now = now_ns();
    return true;
  };
  while (elapsed(start, now) < plan.ramp_up_ns && step()) {
  }
  std::vector<clock_sample> samples;
  samples.reserve(static_cast<std::size_t>(std::max(plan.samples, 0)));
  for (int32_t n = 0; n < plan.samples && elapsed(start, now) < plan.deadline_ns; ++n) {
    const int64_t begin = now;
    additions = 0;
    while (elapsed(begin, now) < plan.sample_ns && step()) {
    }
    samples.push_back({additions, elapsed(begin, now)});
    if (steps_left == 0) break;
  }
  return fastest_clock_mhz(samples);
}

uint64_t run_dependent_additions(uint64_t count) {
  uint64_t sum = 0;
  uint64_t one = 1;
  // The compiler knows neither value, so the chain stays a chain of register
  // additions: each waits for the one before, one clock cycle each.
  __asm__ volatile("" : "+r"(one));
  const uint64_t trips = count / ADDITIONS_PER_TRIP;
  for (uint64_t t = 0; t < trips; ++t) {
    for (int k = 0; k < ADDITIONS_PER_TRIP; ++k) {
      sum += one;
      __asm__ volatile("" : "+r"(sum));
    }
  }
  __asm__ volatile("" : : "r"(sum));
  return trips * ADDITIONS_PER_TRIP;
}

std::optional<uint32_t> measure_host_clock_mhz() {
  return measure_clock_mhz(host_monotonic_ns, run_dependent_additions);
}

}  // namespace wafertop
