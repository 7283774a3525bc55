#pragma once

#include "arch/riscv64/riscv_record.hpp"
#include "cli/probe_options.hpp"

// The debug report and the raw dump of a 64-bit RISC-V machine.
namespace wafertop {

// The full name; each kind's ids in processor order; the first processor's
// isa line as the kernel prints it; VLEN where vlenb was read (as read).
void print_riscv_debug_report(const riscv_record& r);

// What the probe reads, recorded as it reads it, then `header` and the dump
// in the format the replay tool reads. False after a refused binding.
bool print_riscv_raw_dump(const probe_options& options, void (*header)());

}  // namespace wafertop
