#pragma once

#include "arch/x86/cpu_record.hpp"

// Both read only what probe_identity (probe_cpu.hpp) puts in the record.
namespace wafertop {

// Name, hypervisor, CPUID levels and the processor signature, for bug reports.
void print_debug_report(const cpu_record& cpu);

// Every leaf and subleaf for every logical processor; false when binding to a
// processor failed (the dump is then cut short after the error line).
bool print_raw_dump(const cpu_record& cpu);

}  // namespace wafertop
