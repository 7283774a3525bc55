#pragma once

#include <cstdint>

namespace wafertop {

// Restricts the calling thread to logical processor i (0 .. logical_total - 1);
// its next CPUID runs there. Nothing restores the previous affinity. The program
// binds through the walk over the processors (processor_walk.hpp), and for a
// clock measurement to the one processor measured (max_frequency.cpp).
bool bind_to_processor(int32_t i);

// Logical processors the process may use.
int32_t logical_processor_total();

// Logical processors online in the whole system (0 when unknown), of which the
// process may be allowed only some.
int32_t online_processor_total();

// Whether the operating system has switched SMT off (one thread of each core
// online); false when that is not known.
bool smt_switched_off_by_system();

}  // namespace wafertop
