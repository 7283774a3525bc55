#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace wafertop {

// How many CPUs a kernel CPU list names, as in /sys/devices/system/cpu/online:
// comma-separated CPU numbers and ranges "a-b" (a <= b), one line. Nothing for
// any other text, or for more than INT32_MAX CPUs.
std::optional<int32_t> count_cpu_list(std::string_view text);

}  // namespace wafertop
