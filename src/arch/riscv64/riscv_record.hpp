#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "arch/riscv64/riscv_processor.hpp"
#include "linux/linux_system.hpp"

// What probing reads of a 64-bit RISC-V machine: what the kernel tells about
// each processor (its /proc/cpuinfo block and riscv_hwprobe's answers) and the
// system (AT_HWCAP, vlenb, the device tree), and each processor's sysfs files.
namespace wafertop {

struct riscv_record {
  std::vector<riscv_processor> processors;  // in processor order
  riscv_system system;
  // The Linux system probe's facts, its processors in the same order.
  linux_system linux_facts;
  std::vector<std::optional<uint32_t>> measured_mhz;  // --measure-freq, per processor
};

}  // namespace wafertop
