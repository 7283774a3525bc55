#include "arch/aarch64/arm_os_frequency.hpp"

#include <limits>

namespace wafertop {
namespace {

constexpr uint64_t MAX_32 = std::numeric_limits<uint32_t>::max();

// A value from 1 to 2^32 - 1.
std::optional<uint32_t> positive_32(std::optional<uint64_t> v) {
  if (!v || *v == 0 || *v > MAX_32) return std::nullopt;
  return static_cast<uint32_t>(*v);
}

}  // namespace

std::optional<uint32_t> arm_cpufreq_max_khz(const linux_processor& p) {
  return positive_32(p.max_khz);
}

std::optional<uint32_t> arm_cppc_max_mhz(const linux_cppc& c) {
  const auto highest = positive_32(c.highest_perf);
  const auto nominal = positive_32(c.nominal_perf);
  const auto freq = positive_32(c.nominal_freq);
  if (!highest || !nominal || !freq) return std::nullopt;
  // Each factor below 2^32: the product fits 64 bits.
  return positive_32(uint64_t{*highest} * *freq / *nominal);
}

}  // namespace wafertop
