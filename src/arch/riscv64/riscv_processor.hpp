#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/riscv_hwprobe.hpp"

// What Linux tells a program about the processors of a 64-bit RISC-V machine.
// There is no user-mode identity register: /proc/cpuinfo, riscv_hwprobe, the
// auxiliary vector, the vlenb CSR and the device tree answer, each value as
// read (the functions that use them check them).
namespace wafertop {

// One processor.
struct riscv_processor {
  std::size_t cpu_id = 0;  // the system's CPU number ("processor" in /proc/cpuinfo)
  // Its /proc/cpuinfo block.
  std::optional<uint64_t> hart;  // the hart id, which differs from cpu_id on many boards
  std::optional<uint64_t> mvendorid;
  std::optional<uint64_t> marchid;
  std::optional<uint64_t> mimpid;
  std::optional<std::string> isa;       // the extensions common to every hart (recent kernels)
  std::optional<std::string> hart_isa;  // this hart's own (6.7 and later)
  std::optional<std::string> uarch;     // the first compatible of its cpu node, where not "riscv"
  // The first compatible of its device-tree cpu node (cpus/cpu@<hart>), where
  // one was read: the uarch text of a kernel that prints none.
  std::optional<std::string> node_compatible;
  // riscv_hwprobe asked about this processor alone; nothing where the call failed.
  std::optional<riscv_hwprobe_values> hwprobe;
};

// What the kernel gives once for the whole system.
struct riscv_system {
  std::optional<uint64_t> hwcap;             // AT_HWCAP: bit (letter - 'a')
  std::optional<uint64_t> vlenb;             // the vlenb CSR, where it was read
  std::optional<std::string> dt_compatible;  // /proc/device-tree/compatible, NULs kept
};

// A processor's ids: riscv_hwprobe's where it gives them (all ones is
// unknown), else /proc/cpuinfo's.
struct riscv_ids {
  std::optional<uint64_t> mvendorid;
  std::optional<uint64_t> marchid;
  std::optional<uint64_t> mimpid;
  friend auto operator<=>(const riscv_ids&, const riscv_ids&) = default;
};
riscv_ids riscv_ids_of(const riscv_processor& p);

// A hwprobe key's value for the processor, where it was answered and is not
// all ones.
std::optional<uint64_t> riscv_hwprobe_value(const riscv_processor& p, riscv_hwprobe_key key);

}  // namespace wafertop
