#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/recorded_machine.hpp"

// The dump of a recorded machine, in the format of its architecture.
namespace wafertop {

// The dump's text as `--raw` writes it after its version line, name, header and
// rule: the body of the format of the machine's architecture, handed to `put`
// in pieces of some tens of kilobytes, or whole.
void write_dump_body(const recorded_machine& m, const std::function<void(std::string_view)>& put);
std::string dump_body(const recorded_machine& m);

}  // namespace wafertop
