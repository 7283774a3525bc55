#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "arch/riscv64/riscv_machine.hpp"
#include "arch/riscv64/riscv_record.hpp"
#include "machine/facts.hpp"

// The report's facts of a 64-bit RISC-V machine, from what its probe read and
// the RISC-V tables. A core of a known maker that the tables lack is reported
// once per kind ("Unknown RISC-V core detected: ...", an internal error).
namespace wafertop {

machine_facts riscv_report_facts(const riscv_record& r);

// The machine's kinds of core (indices of m.kinds), largest first: highest
// cpu_capacity, then highest clock, then most processors; the first found
// first among equals. The report lists them, and names the machine after the
// first, in this order; the debug report keeps the processors' order.
std::vector<std::size_t> riscv_kinds_largest_first(const riscv_record& r, const riscv_machine& m);
// The first of them; nothing where the machine has no processor.
const riscv_kind_count* riscv_largest_kind(const riscv_record& r, const riscv_machine& m);
// The Name: the chip the device tree names, else the largest kind's core.
std::string riscv_name_of(const riscv_machine& m, const riscv_kind_count* largest);
// Each unknown core of a known maker, once ("Unknown RISC-V core detected").
void report_unknown_riscv_cores(const riscv_machine& m);

}  // namespace wafertop
