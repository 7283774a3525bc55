#pragma once

#include <optional>

#include "arch/aarch64/arm_record.hpp"
#include "cli/probe_options.hpp"
#include "linux/linux_system.hpp"

// Probing an AArch64 machine through the platform: every processor's sysfs
// files read once, in processor order, by the Linux system probe; /proc/cpuinfo
// only where some processor has no MIDR file; MRS of MIDR_EL1 on a processor
// only where neither gives it.
namespace wafertop {

// Nothing after a refused binding (reported as on x86), which only the MRS
// fallback and a clock measurement need.
std::optional<arm_record> probe_arm(const probe_options& options, probe_depth depth);

}  // namespace wafertop
