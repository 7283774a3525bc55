#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// Measuring the clock a processor reaches: a chain of dependent integer
// additions, one per clock cycle, timed against a monotonic clock.
namespace wafertop {

// Additions done in a stretch of time.
struct clock_sample {
  uint64_t additions = 0;
  int64_t nanoseconds = 0;
};

// The clock of the fastest sample in MHz (additions per microsecond, rounded):
// a sample the system interrupted is slow, never fast. Samples without
// additions or without a positive duration are left out; nothing when no
// sample is left or the value does not fit 32 bits.
std::optional<uint32_t> fastest_clock_mhz(std::span<const clock_sample> samples);

struct clock_measurement_plan {
  int64_t ramp_up_ns = 50'000'000;  // busy work first, so the clock ramps up
  int32_t samples = 20;
  int64_t sample_ns = 1'000'000;
  int64_t deadline_ns = 200'000'000;  // no sample starts after this
  uint64_t step_additions = uint64_t{1} << 17;
  // Bounds the work when the clock does not advance: about 1e9 additions.
  uint32_t max_steps = 8192;
};

// Nanoseconds of a monotonic clock, from any origin.
using monotonic_clock = std::function<int64_t()>;
// Does about that many dependent additions and says how many it did.
using addition_chain = std::function<uint64_t(uint64_t)>;

// Ramps up, then takes the samples, each of whole steps until it lasted
// sample_ns; the value of the fastest.
std::optional<uint32_t> measure_clock_mhz(const monotonic_clock& now_ns, const addition_chain& add,
                                          const clock_measurement_plan& plan = {});

// `count` rounded down to a multiple of 8 dependent additions, which the
// compiler can neither merge nor drop; returns how many it did.
uint64_t run_dependent_additions(uint64_t count);

// The host's monotonic clock: steady_clock on Linux, the performance counter
// on Windows.
int64_t host_monotonic_ns();

// measure_clock_mhz on the host's clock and processor, wherever the process runs.
std::optional<uint32_t> measure_host_clock_mhz();

}  // namespace wafertop
