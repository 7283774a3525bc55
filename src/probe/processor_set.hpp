#pragma once

#include <cstdint>

namespace wafertop {

// The program counts only the logical processors the process may run on (the
// kernel refuses a binding to any other). When an affinity mask, a cpuset or a
// container leaves out some of the online ones, every count built from them
// describes part of the machine: this says so once, as an error line.
// `available` is the processors the topology probe counted.
void report_unavailable_processors(int32_t available);

}  // namespace wafertop
