#pragma once

#include <string>

#include "probe/cpu_record.hpp"

namespace wafertop {

// The name for the "Name:" line: Intel brand strings are shortened in the
// record (unless full_name), AMD names are shown as they are.
const std::string& get_str_cpu_name(cpu_record& cpu, bool full_name);

}  // namespace wafertop
