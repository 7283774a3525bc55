#pragma once

#include "platform/platform.hpp"

namespace wafertop {

// The visible size of the terminal on standard output. When it cannot be read
// (standard output is a file or a pipe), a warning and 1024 x 1024, so that the
// report is laid out wide and never cut.
terminal_size get_terminal_size();

}  // namespace wafertop
