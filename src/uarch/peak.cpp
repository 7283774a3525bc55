#include "uarch/peak.hpp"

// PLACEHOLDER until the peak estimate lands.
namespace wafertop {
int64_t estimate_peak_flops(const cpu_record&, const topology_record&, int64_t) { return -1; }
}  // namespace wafertop
