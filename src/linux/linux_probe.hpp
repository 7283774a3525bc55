#pragma once

#include <cstddef>
#include <string>

#include "linux/linux_system.hpp"
#include "platform/platform.hpp"

// The one reader of a Linux machine's files: every architecture that runs on
// Linux asks it for the facts it uses. It reads through the platform's
// read_system_file only (the hardware under its root, a replayed dump, a
// test's tree), each file once, each bounded as the platform bounds it.
namespace wafertop {

// The facts `request` asks for, read from `machine`. The processors are the
// platform's (numbered as for bind_to_processor, each by its system CPU
// number). The raw dump records what it reads by reading through a recording
// platform.
linux_system probe_linux_system(const linux_request& request, platform& machine);

// The sysfs directory of system CPU K: "/sys/devices/system/cpu/cpuK/".
std::string cpu_directory(std::size_t cpu);

}  // namespace wafertop
