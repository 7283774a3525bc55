#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The highest clock the Linux kernel gives for a CPU, from the cpufreq files
// under /sys/devices/system/cpu.
namespace wafertop {

inline constexpr const char* SYSFS_ROOT = "/sys";

// `cpuinfo_max_freq` of CPU `cpu` (the kernel's CPU number) under `sysfs_root`,
// in kHz, where the CPU's cpufreq driver states the hardware's maximum there:
// intel_pstate, intel_cpufreq, amd-pstate and amd-pstate-epp, and acpi-cpufreq
// where the CPU has ACPI CPPC (without it the top P-state is the base clock).
// Nothing for any other driver, a missing or unreadable file, 0, or a value that
// is no decimal number of 32 bits. A few small reads; no other file is read.
std::optional<uint32_t> read_os_max_frequency_khz(const std::string& sysfs_root, std::size_t cpu);

}  // namespace wafertop
