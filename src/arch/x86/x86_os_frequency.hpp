#pragma once

#include <cstdint>
#include <optional>

#include "linux/linux_system.hpp"
#include "platform/platform.hpp"

// Which maximum clock of the Linux kernel x86 trusts: cpuinfo_max_freq where
// the processor's cpufreq driver states the hardware's maximum there.
namespace wafertop {

// What x86 asks of the Linux system probe for processor i (numbered as for
// bind_to_processor): the cpufreq maximum and driver, and acpi_cppc/.
linux_request x86_cpufreq_request(int32_t i);

// cpuinfo_max_freq in kHz where the driver is intel_pstate, intel_cpufreq,
// amd-pstate or amd-pstate-epp, or acpi-cpufreq on a processor with ACPI CPPC
// (without it the top P-state is the base clock). Nothing for any other
// driver, a missing maximum, 0, or a value past 32 bits.
std::optional<uint32_t> x86_os_max_frequency_khz(const linux_processor& p);

// The same, read from `machine` for processor i one file after another, each
// only where the one before says it is needed: the driver, acpi_cppc/ for
// acpi-cpufreq, then the maximum (on a machine without cpufreq, one file).
std::optional<uint32_t> read_x86_os_max_frequency_khz(platform& machine, int32_t i);

}  // namespace wafertop
