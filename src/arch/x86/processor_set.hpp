#pragma once

#include <cstdint>

#include "arch/x86/cpu_record.hpp"

namespace wafertop {

// The program binds only to the logical processors the process may run on
// (the kernel refuses a binding to any other). When an affinity mask, a cpuset
// or a container leaves out some of the online ones, the counts built from
// what a walk read on the processors it reached describe part of the machine;
// the counts that CPUID gives for a whole package (AMD without core types) do
// not.

// Whether some count of the record was taken from the processors the walk
// reached: the walk's records are kept exactly where the counts are built from
// them (the APIC method; core types, their caches and threads).
bool counts_reachable_processors(const topology_record& topo);

// Says once, as a warning shown in every mode of verbosity, that the record's
// counts hold only the reachable processors, when they do and when fewer than
// the online ones were reachable (`logical_total` of the record).
void report_unavailable_processors(const topology_record& topo);

}  // namespace wafertop
