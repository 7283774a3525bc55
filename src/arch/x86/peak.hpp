#pragma once

#include <cstdint>

#include "arch/x86/cpu_record.hpp"

// The estimates made from what probing found: they need the topology, the
// frequency and the properties of the microarchitecture's code.
namespace wafertop {

// Peak floating-point operations per second, or -1 when the frequency is unknown.
int64_t estimate_peak_flops(const cpu_record& cpu, const topology_record& topo, int64_t max_mhz);

// Sets the record's peak_flops from its own topology and maximum frequency.
void fill_peak_estimate(cpu_record& cpu);

}  // namespace wafertop
