#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arch/aarch64/arm_core_types.hpp"
#include "arch/aarch64/arm_record.hpp"
#include "machine/facts.hpp"

// What names a 64-bit ARM machine, in order: the SMBIOS processor version;
// the chip that the Hardware line of /proc/cpuinfo, the soc devices or the
// device tree's compatible list name through the chip table (or a maker's
// part the table lacks); the chip tied to the largest core; the device tree's
// last entry; the maker and the largest core.
namespace wafertop {

struct arm_machine_name {
  std::string full;         // --full-cpu-name: the SMBIOS version as it stands, the part appended
  std::string short_name;   // the Name line otherwise
  int32_t process_nm = -1;  // what named the machine's process; -1 unknown
  std::optional<chip_facts> chip;         // none where no chip is named
  std::optional<std::string> debug_text;  // the debug report's "- Chip:" text
  bool listed = false;                    // named by a chip of the table
  logo_family logo = logo_family::arm;
};

arm_machine_name name_arm_machine(const arm_record& r, const std::vector<arm_core_type>& types);

}  // namespace wafertop
