#pragma once

#include <cstdint>

// The program counts only the logical processors the process may run on (the
// kernel refuses a binding to any other). When an affinity mask, a cpuset or a
// container leaves out some of the online ones, counts built from those
// processors describe part of the machine, and the user is told so, in the
// same words on every architecture and operating system.
namespace wafertop {

// Says once, as a warning shown in every mode of verbosity, that the counts
// hold the `available` processors only, when fewer than the `online` ones (0:
// unknown, and nothing is said; a count above it cannot be right and says
// nothing either).
void report_partial_processor_set(int32_t available, int32_t online);

}  // namespace wafertop
