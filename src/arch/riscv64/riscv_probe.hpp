#pragma once

#include <optional>

#include "arch/riscv64/riscv_record.hpp"
#include "cli/probe_options.hpp"
#include "linux/linux_system.hpp"

// Probing a 64-bit RISC-V machine through the platform: /proc/cpuinfo and the
// sysfs files through the Linux system probe, riscv_hwprobe once per processor
// (a one-processor set, no binding), AT_HWCAP, and vlenb once where the vector
// is RVV 1.0.
namespace wafertop {

// Nothing after a refused binding, which only a clock measurement needs.
std::optional<riscv_record> probe_riscv(const probe_options& options, probe_depth depth);

}  // namespace wafertop
