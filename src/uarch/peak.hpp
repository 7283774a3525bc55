#pragma once

#include <cstdint>

#include "probe/cpu_record.hpp"

namespace wafertop {

// Peak floating-point operations per second, or -1 when the frequency is unknown.
int64_t estimate_peak_flops(const cpu_record& cpu, const topology_record& topo, int64_t max_mhz);

}  // namespace wafertop
