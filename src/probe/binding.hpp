#pragma once

#include <cstdint>

namespace wafertop {

// Restricts the calling thread to logical processor i (0 .. logical_total - 1);
// its next CPUID runs there. Nothing restores the previous affinity. The program
// binds only through the walk over the processors (processor_walk.hpp).
bool bind_to_processor(int32_t i);

// Logical processors the process may use.
int32_t logical_processor_total();

}  // namespace wafertop
