#pragma once

#include <cstdint>
#include <optional>

#include "linux/linux_system.hpp"

// How AArch64 takes the clock the kernel gives for a processor: cpufreq's
// maximum whatever the driver (cpufreq-dt, scmi, cppc_cpufreq and the vendor
// drivers of phones all state the hardware's top clock there), and before it
// the maximum of ACPI CPPC, which cppc_cpufreq states as its nominal clock
// while boost is off. A maximum outside 1 to 20,000 MHz is none (the next
// source is asked), and with -v the file that gave it is named once.
namespace wafertop {

// cpuinfo_max_freq in kHz, where it is 1,000 to 20,000,000.
std::optional<uint32_t> arm_cpufreq_max_khz(const linux_processor& p);

// highest_perf x nominal_freq / nominal_perf in MHz, truncated, where the
// three are there and none is 0, nominal_freq is 1 to 20,000 MHz, nominal_perf
// fits the 32-bit register and the result is 1 to 20,000 MHz. The warning
// names the file out of range: nominal_freq, nominal_perf, else highest_perf
// with the values that would have given a clock in range.
std::optional<uint32_t> arm_cppc_max_mhz(const linux_processor& p);

// A measured clock of 1 to 20,000 MHz, else none.
std::optional<uint32_t> arm_measured_mhz(const std::optional<uint32_t>& mhz);

}  // namespace wafertop
