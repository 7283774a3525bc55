#pragma once

#include <cstdint>
#include <string>

#include "arch/x86/uarch/uarch_record.hpp"

namespace wafertop {

// The microarchitecture name (owned by the entry).
const std::string& get_uarch_name(const uarch_record& uarch);

// "14nm", "0.18um" or "Unknown" for a process in nanometres (-1: unknown).
std::string get_str_technology(int32_t process);

}  // namespace wafertop
