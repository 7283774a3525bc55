#pragma once

#include <cstddef>
#include <optional>

#include "platform/riscv_hwprobe.hpp"

// The riscv_hwprobe system call itself, for the 64-bit RISC-V hardware platform.
namespace wafertop {

// Asks keys 0 to 16 once about the system's CPU `cpu` alone (a one-CPU set: no
// binding is needed); nothing where the call fails (ENOSYS on kernels before
// 6.4 and under the emulator here).
std::optional<riscv_hwprobe_values> ask_riscv_hwprobe(std::size_t cpu);

}  // namespace wafertop
