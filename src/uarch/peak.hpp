#pragma once

#include <cstdint>

#include "probe/cpu_record.hpp"

namespace wafertop {

// Questions about the microarchitecture. All but is_knights_landing read the
// code's row of UARCH_PROPERTIES.
bool peak_counts_avx512(const cpu_record& cpu);
bool is_knights_landing(const cpu_record& cpu);
int32_t fp_units_per_core(const cpu_record& cpu);
// Whether Intel sells the processor under its newer logo (Rocket Lake and
// everything after it).
bool new_intel_logo_applies(const cpu_record& cpu);

// Peak floating-point operations per second, or -1 when the frequency is unknown.
int64_t estimate_peak_flops(const cpu_record& cpu, const topology_record& topo, int64_t max_mhz);

}  // namespace wafertop
