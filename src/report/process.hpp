#pragma once

#include <cstdint>
#include <string>

namespace wafertop {

// "14nm", "0.18um" or "Unknown" for a process in nanometres (-1: unknown).
std::string get_str_technology(int32_t process);

}  // namespace wafertop
