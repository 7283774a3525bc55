#pragma once

#include "arch/x86/cpu_record.hpp"

namespace wafertop {

// Base and maximum frequency from leaf 0x16; -1 where unknown.
frequency_record probe_frequency(const cpu_record& cpu);

}  // namespace wafertop
