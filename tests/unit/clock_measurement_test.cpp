#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "platform/clock_measurement.hpp"
#include "platform/platform.hpp"
#include "support/emulator.hpp"

namespace wafertop {
namespace {

// A processor on a fake clock: additions take the time its clock says, and
// the system may take it away for a while after some steps.
struct simulated_core {
  std::function<double(double)> mhz_at = [](double) { return 2000.0; };        // by time in ns
  std::function<double(uint64_t)> pause_after = [](uint64_t) { return 0.0; };  // by step, in ns
  double ns = 0;
  uint64_t steps = 0;

  std::optional<uint32_t> measure(const clock_measurement_plan& plan = {}) {
    return measure_clock_mhz([this] { return static_cast<int64_t>(std::llround(ns)); },
                             [this](uint64_t n) {
                               ns += static_cast<double>(n) * 1000.0 / mhz_at(ns);
                               ns += pause_after(steps++);
                               return n;
                             },
                             plan);
  }
};

TEST(ClockMeasurement, TheFastestSampleIsTheValue) {
  struct sample_case {
    std::vector<clock_sample> samples;
    std::optional<uint32_t> mhz;
  };
  const sample_case cases[] = {
      {{}, std::nullopt},
      {{{2'000'000, 1'000'000}, {3'100'000, 1'000'000}, {2'900'000, 1'000'000}}, 3100},
      {{{3'600'000, 1'200'000}, {2'999'500, 1'000'000}}, 3000},  // rounded
      {{{0, 1'000'000}, {1'000, 0}, {1'000, -5}}, std::nullopt},
      {{{uint64_t{1} << 40, 1}, {4'000'000, 1'000'000}}, 4000},  // past 32 bits: left out
      {{{100, 1'000'000}}, std::nullopt},                        // below 1 MHz
  };
  for (const sample_case& c : cases)
    EXPECT_EQ(fastest_clock_mhz(c.samples), c.mhz) << c.samples.size() << " samples";
}

// The clock is low until the ramp-up has raised it; the samples after it see
// the top, even where the top comes only during the samples.
TEST(ClockMeasurement, RampUpReachesTheTop) {
  for (const double top_at_ms : {0.0, 40.0, 60.0}) {
    simulated_core core;
    core.mhz_at = [top_at_ms](double ns) { return ns < top_at_ms * 1e6 ? 1200.0 : 3600.0; };
    EXPECT_EQ(core.measure(), 3600u) << top_at_ms;
  }
}

// Samples the system interrupted are slow: the highest sample is kept, not an
// average.
TEST(ClockMeasurement, PreemptedSamplesAreLeftOut) {
  simulated_core core;
  core.mhz_at = [](double) { return 2900.0; };
  core.pause_after = [](uint64_t step) { return step % 50 == 49 ? 3e6 : 0.0; };
  EXPECT_EQ(core.measure(), 2900u);

  simulated_core slow_every_step;
  slow_every_step.pause_after = [](uint64_t) { return 40'000.0; };
  EXPECT_LT(slow_every_step.measure().value_or(0), 2000u);
}

// About 70 ms of work; a system that takes the processor away for long ends
// the measurement by its deadline, and a clock that stands still by the
// bound on the work.
TEST(ClockMeasurement, CostIsBounded) {
  simulated_core core;
  ASSERT_EQ(core.measure(), 2000u);
  EXPECT_GE(core.ns, 70e6);
  EXPECT_LE(core.ns, 72e6);

  simulated_core interrupted;
  interrupted.pause_after = [](uint64_t) { return 20e6; };
  interrupted.measure();
  EXPECT_LE(interrupted.ns, 250e6);

  const clock_measurement_plan plan;
  uint64_t steps = 0;
  EXPECT_EQ(measure_clock_mhz([] { return int64_t{7}; },
                              [&steps](uint64_t n) {
                                ++steps;
                                return n;
                              }),
            std::nullopt);
  EXPECT_EQ(steps, plan.max_steps);
}

TEST(ClockMeasurement, DependentAdditionsAreDone) {
  EXPECT_EQ(run_dependent_additions(0), 0u);
  EXPECT_EQ(run_dependent_additions(7), 0u);
  EXPECT_EQ(run_dependent_additions(1 << 17), uint64_t{1} << 17);
  EXPECT_EQ(run_dependent_additions(1001), 1000u);
}

// This machine, through the host platform, without moving the process.
TEST(ClockMeasurement, HostClockIsPlausible) {
  WAFERTOP_SKIP_UNDER_EMULATOR("the clock");
  const auto host = make_host_platform();
  const auto start = std::chrono::steady_clock::now();
  const std::optional<uint32_t> mhz = host->measure_frequency_mhz(0);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(mhz);
  EXPECT_GE(*mhz, 400u);
  EXPECT_LE(*mhz, 10'000u);
  EXPECT_LT(took, std::chrono::seconds(1));
  EXPECT_EQ(host->measure_frequency_mhz(-1), std::nullopt);
  EXPECT_EQ(host->measure_frequency_mhz(host->logical_processor_count()), std::nullopt);
  if (const auto khz = host->os_max_frequency_khz(0)) {
    EXPECT_GE(*khz, 400'000u);
    EXPECT_LE(*khz, 10'000'000u);
  }
}

}  // namespace
}  // namespace wafertop
