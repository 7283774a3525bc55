#include "arch/aarch64/arm_os_frequency.hpp"

#include "linux/linux_probe.hpp"
#include "machine/value_ranges.hpp"

namespace wafertop {
namespace {

// The values of highest_perf that, with these nominal ones, give a clock of 1
// to 20,000 MHz: highest x freq / nominal truncated, so highest from
// ceil(nominal / freq) to floor(((max + 1) x nominal - 1) / freq). The nominal
// values are below 2^32 and freq is at least 1: nothing overflows.
value_range highest_perf_range(uint64_t nominal_perf, uint64_t nominal_freq) {
  const uint64_t lo = (nominal_perf * FREQUENCY_MHZ.min + nominal_freq - 1) / nominal_freq;
  const uint64_t hi = ((FREQUENCY_MHZ.max + 1) * nominal_perf - 1) / nominal_freq;
  return value_range{lo, hi};
}

// A nominal performance the CPPC registers (32 bits) can hold.
constexpr value_range NOMINAL_PERF{1, 0xFFFFFFFF};

}  // namespace

std::optional<uint32_t> arm_cpufreq_max_khz(const linux_processor& p) {
  if (!p.max_khz) return std::nullopt;
  if (FREQUENCY_KHZ.holds(*p.max_khz)) return static_cast<uint32_t>(*p.max_khz);
  warn_ignored_value(cpu_directory(p.cpu) + "cpufreq/cpuinfo_max_freq", *p.max_khz, FREQUENCY_KHZ);
  return std::nullopt;
}

std::optional<uint32_t> arm_cppc_max_mhz(const linux_processor& p) {
  const linux_cppc& c = p.cppc;
  const std::string dir = cpu_directory(p.cpu) + "acpi_cppc/";
  // A 0 is a value the firmware left out, not a wrong one.
  if (!c.highest_perf || !c.nominal_perf || !c.nominal_freq || *c.nominal_perf == 0 ||
      *c.nominal_freq == 0)
    return std::nullopt;
  if (!FREQUENCY_MHZ.holds(*c.nominal_freq)) {
    warn_ignored_value(dir + "nominal_freq", *c.nominal_freq, FREQUENCY_MHZ);
    return std::nullopt;
  }
  if (!NOMINAL_PERF.holds(*c.nominal_perf)) {
    warn_ignored_value(dir + "nominal_perf", *c.nominal_perf, NOMINAL_PERF);
    return std::nullopt;
  }
  const value_range highest = highest_perf_range(*c.nominal_perf, *c.nominal_freq);
  if (!highest.holds(*c.highest_perf)) {
    warn_ignored_value(dir + "highest_perf", *c.highest_perf, highest);
    return std::nullopt;
  }
  // In range: the product is below 20,001 x 2^32 x 20,000, the clock 1 to 20,000.
  return static_cast<uint32_t>(*c.highest_perf * *c.nominal_freq / *c.nominal_perf);
}

std::optional<uint32_t> arm_measured_mhz(const std::optional<uint32_t>& mhz) {
  if (!mhz || FREQUENCY_MHZ.holds(*mhz)) return mhz;
  warn_ignored_value("measured frequency", *mhz, FREQUENCY_MHZ);
  return std::nullopt;
}

}  // namespace wafertop
