/*
 * Gives steady_clock's time in nanoseconds; only the difference between two readings has meaning.
 */
#include <chrono>

#include "platform/clock_measurement.hpp"

namespace wafertop {

int64_t host_monotonic_ns() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
}

}  // namespace wafertop
