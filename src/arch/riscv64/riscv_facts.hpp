#pragma once

#include "arch/riscv64/riscv_record.hpp"
#include "machine/facts.hpp"

// The report's facts of a 64-bit RISC-V machine, from what its probe read and
// the RISC-V tables. A core of a known maker that the tables lack is reported
// once per kind ("Unknown RISC-V core detected: ...", an internal error).
namespace wafertop {

machine_facts riscv_report_facts(const riscv_record& r);

}  // namespace wafertop
