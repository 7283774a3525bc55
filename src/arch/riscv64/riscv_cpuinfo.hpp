#pragma once

#include <string_view>
#include <vector>

#include "arch/riscv64/riscv_processor.hpp"

// /proc/cpuinfo on 64-bit RISC-V Linux: one block per online processor,
// "processor\t: N" first, then "hart", "isa", "mmu", "uarch", "mvendorid",
// "marchid", "mimpid" and "hart isa" lines ("key\t: value"), vendor kernels
// adding others ("model name").
namespace wafertop {

// The processors of a RISC-V /proc/cpuinfo, in the file's order, with the
// lines of their blocks (ids in hexadecimal after "0x", as the kernel prints
// them, or decimal; a value that is no number up to 64 bits is left out). A
// block repeating an earlier processor number is ignored. A file without any
// isa line is not a RISC-V one (under the emulator it is the host's): no
// processor then.
std::vector<riscv_processor> parse_riscv_cpuinfo(std::string_view cpuinfo);

}  // namespace wafertop
