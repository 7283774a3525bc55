#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arch/aarch64/arm_core_types.hpp"
#include "arch/aarch64/arm_record.hpp"
#include "machine/facts.hpp"

// The report's facts of an AArch64 machine, from what its probe read and the
// tables of ARM cores, chips and servers.
namespace wafertop {

// The microarchitecture of each kind of core, in their order ("Unknown" for a
// part the table does not have). A part the table does not have is reported
// once per run as "Unknown ARM part detected: ..." (an internal error),
// except where no part is named: implementer 0 (emulators) and Apple's 0x000
// (a guest on a Mac).
std::vector<std::string> arm_uarch_names(const std::vector<arm_core_type>& types,
                                         const arm_record& r);

// The Name line's text, as the firmware, the device tree and the table name
// the machine: full (the SMBIOS version as it stands) and shortened.
name_facts arm_name_facts(const arm_record& r, const std::vector<arm_core_type>& types);

// Every fact of the report.
machine_facts arm_report_facts(const arm_record& r);

}  // namespace wafertop
