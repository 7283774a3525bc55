#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The system's files (procfs, sysfs, the device tree, the firmware's tables),
// read whole with a bound on their size.
namespace wafertop {

// Where the system's files are: the machine's own root; tests give a tree of
// their own.
inline constexpr std::string_view SYSTEM_ROOT = "/";

// The largest file read: a /proc/cpuinfo of a 192-core machine is some 60 KB.
inline constexpr std::size_t SYSTEM_FILE_MAX_BYTES = std::size_t{1} << 20;

// The bytes of the file at absolute `path` below `root` ("/proc/cpuinfo" under
// "/tmp/t" is /tmp/t/proc/cpuinfo). Nothing for a relative path, or a file
// that is absent, unreadable, a directory, or holds more than `max_bytes`
// bytes. Nothing waits: a FIFO gives what it holds at once (nothing written:
// empty). One open, reads to the end, one close: the report reads some 30
// files per processor, and asks nothing else of the system about them.
std::optional<std::string> read_system_file_under(std::string_view root, std::string_view path,
                                                  std::size_t max_bytes = SYSTEM_FILE_MAX_BYTES);

}  // namespace wafertop
