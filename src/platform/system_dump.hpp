#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/recorded_machine.hpp"

// The dump of a Linux machine whose registers a program reads without CPUID
// (AArch64 today): the lines after "system:" hold the system's own facts
// (architecture, hwcap, vector lengths, SMBIOS processor version) and files,
// each "CPU <n>:" block (n = 0, 1, ... in order) that processor's register
// rows "  <NAME>: 0x<16 hex digits>", its measured clock and the files of its
// own directory /sys/devices/system/cpu/cpuK/. The lines before "system:"
// (version, name, header, rule) are ignored, as in any dump; so is any line
// the format does not know. File contents are escaped (escape_file_content).
namespace wafertop {

// Some 40 files for each of 8192 processors, three times over.
inline constexpr std::size_t MAX_SYSTEM_DUMP_FILES = std::size_t{1} << 20;

// The machine a dump with a "system:" line records; nothing with `error` set
// ("line N: <cause>", or why the whole is no dump).
std::optional<recorded_machine> read_system_dump(std::string_view text, std::string& error);

// The parts of the dump's body. Within the system part and each block the
// register rows first, then the other lines, then the files in byte order of
// their paths.
// "system:", its architecture line where the architecture is not AArch64, its
// hwcap, vector length and SMBIOS lines and the system's files.
void append_system_part(std::string& out, const recorded_machine& m);
// "CPU <n>:" and the lines of processor n.
void append_system_block(std::string& out, const recorded_machine& m, std::size_t n);

}  // namespace wafertop
