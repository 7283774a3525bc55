#pragma once

#include "arch/aarch64/arm_record.hpp"
#include "cli/probe_options.hpp"

// The debug report and the raw dump of an AArch64 machine.
namespace wafertop {

// The full name, each distinct MIDR_EL1 in processor order, the hwcaps and
// the SVE vector length where known.
void print_arm_debug_report(const arm_record& r);

// Every register of every processor (read in the walk over the processors)
// and every file the report reads, in the dump format the replay tool reads.
// False after a refused binding, which ends it.
bool print_arm_raw_dump(const probe_options& options);

}  // namespace wafertop
