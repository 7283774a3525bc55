#pragma once

#include <cstdint>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "machine/facts.hpp"
#include "machine/peak.hpp"

// What the peak estimate counts on x86: the cores, their clock and their
// floating-point operations per cycle (units, FMA and vector width of the
// microarchitecture and the features).
namespace wafertop {

// The units the peak sums: one per core type on a processor that mixes them,
// else all cores alike.
std::vector<peak_unit> peak_units_of(const cpu_record& cpu, const topology_record& topo,
                                     int64_t max_mhz);
// The factor of the whole sum (Knights Landing's six sevenths).
peak_scale peak_scale_of(const cpu_record& cpu, const topology_record& topo);

// Peak floating-point operations per second, or -1 when the frequency is unknown.
int64_t estimate_peak_flops(const cpu_record& cpu, const topology_record& topo, int64_t max_mhz);
// Sets the record's peak_flops from its own topology and maximum frequency.
void fill_peak_estimate(cpu_record& cpu);

}  // namespace wafertop
