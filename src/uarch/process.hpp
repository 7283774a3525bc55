#pragma once

#include <string>

#include "probe/cpu_record.hpp"

namespace wafertop {

// The microarchitecture name (owned by the record).
const std::string& get_uarch_name(const cpu_record& cpu);

// "14nm", "0.18um" or "Unknown".
std::string get_str_technology(const cpu_record& cpu);

}  // namespace wafertop
