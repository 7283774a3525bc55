#pragma once

#include <cstdint>
#include <optional>

#include "linux/linux_system.hpp"

// How AArch64 takes the clock the kernel gives for a processor: cpufreq's
// maximum whatever the driver (cpufreq-dt, scmi, cppc_cpufreq and the vendor
// drivers of phones all state the hardware's top clock there), and before it
// the maximum of ACPI CPPC, which cppc_cpufreq states as its nominal clock
// while boost is off.
namespace wafertop {

// cpuinfo_max_freq in kHz, where it is 1 to 2^32 - 1.
std::optional<uint32_t> arm_cpufreq_max_khz(const linux_processor& p);

// highest_perf x nominal_freq / nominal_perf in MHz, computed in 64 bits and
// truncated, where the three are there, none is 0 and each fits 32 bits; and
// the result is 1 to 2^32 - 1.
std::optional<uint32_t> arm_cppc_max_mhz(const linux_cppc& c);

}  // namespace wafertop
