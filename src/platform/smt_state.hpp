#pragma once

#include <optional>
#include <string_view>

namespace wafertop {

// Linux's /sys/devices/system/cpu/smt/active holds "1" while sibling threads
// run and "0" when they do not. A "0" means two things: the kernel has
// switched SMT off (the `nosmt` boot option, or "off"/"forceoff" written to
// smt/control), or it found no sibling threads to run at all (smt/control
// "notsupported", as on virtual machines whose vCPUs have one thread each, or
// "notimplemented"). True only for "0", with or without its newline: any other
// text says nothing.
bool smt_active_file_says_off(std::string_view contents);

// Whether smt/control says SMT is not switched off by the kernel but absent:
// "notsupported" or "notimplemented", with or without the newline.
bool smt_control_file_says_absent(std::string_view contents);

// SMT switched off by the kernel: smt/active is "0" and smt/control, where it
// can be read, does not say that there are no sibling threads. Nothing read
// from smt/active (an older kernel) is not switched off.
bool smt_files_say_switched_off(std::optional<std::string_view> active,
                                std::optional<std::string_view> control);

}  // namespace wafertop
