#pragma once

#include <string_view>

namespace wafertop {

// Linux's /sys/devices/system/cpu/smt/active holds "1" while sibling threads
// run and "0" when they do not: the kernel has switched SMT off (the `nosmt`
// boot option, or "off"/"forceoff" written to smt/control), or the kernel
// found no sibling threads at all (smt/control "notsupported"). True only for
// "0", with or without its newline: any other text says nothing.
bool smt_active_file_says_off(std::string_view contents);

}  // namespace wafertop
