#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/clock_measurement.hpp"

// The performance counter itself: with the MinGW runtime's win32 thread model,
// std::chrono::steady_clock falls back to the system time, which is neither
// monotonic nor fine enough for samples of a millisecond.
namespace wafertop {
namespace {

int64_t counter_frequency() {
  LARGE_INTEGER f{};
  QueryPerformanceFrequency(&f);
  return f.QuadPart > 0 ? f.QuadPart : 1;
}

}  // namespace

int64_t host_monotonic_ns() {
  static const int64_t per_second = counter_frequency();
  LARGE_INTEGER ticks{};
  QueryPerformanceCounter(&ticks);
  // Whole seconds and the rest apart, so that the product cannot overflow.
  const int64_t seconds = ticks.QuadPart / per_second;
  const int64_t rest = ticks.QuadPart % per_second;
  return seconds * 1'000'000'000 + rest * 1'000'000'000 / per_second;
}

}  // namespace wafertop
