#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dump_text.hpp"
#include "platform/dump_writer.hpp"
#include "platform/recorded_machine.hpp"

// Reads a dump of either kind into the machine it records. The kind is decided
// first, from the whole text: a dump with a "system:" line anywhere is of the
// Linux kind (its architecture line says which architecture; none: AArch64),
// any other is an x86 CPUID dump. Only that kind's reader explains a malformed
// dump, in the form "line N: <cause>". A line longer than MAX_DUMP_LINE ends
// the text that is a dump: the kind is that of the lines before it.
namespace wafertop {

enum class dump_kind : uint8_t { x86_cpuid, linux_system };

dump_kind kind_of_dump(std::string_view text);

// A whole dump held in memory.
std::optional<recorded_machine> parse_dump(std::string_view text, std::string& error);

// The dump in the file at `path` ("-": standard input); `error` names the file.
std::optional<recorded_machine> read_dump_file(const std::string& path, std::string& error);

}  // namespace wafertop
