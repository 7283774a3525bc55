#pragma once

#include <cstdint>

#include "probe/cpu_record.hpp"

namespace wafertop {

bool peak_counts_avx512(const cpu_record& cpu);
bool is_knights_landing(const cpu_record& cpu);
int32_t fp_units_per_core(const cpu_record& cpu);
bool is_rocket_lake(const cpu_record& cpu);

// Peak floating-point operations per second, or -1 when the frequency is unknown.
int64_t estimate_peak_flops(const cpu_record& cpu, const topology_record& topo, int64_t max_mhz);

}  // namespace wafertop
