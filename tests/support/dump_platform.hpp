#pragma once

#include <string>

#include "platform/table_platform.hpp"

namespace wafertop::test {

// Installs the dump at `path` as the machine and answers it, to count what the
// program reads.
table_platform& install_dump(const std::string& path);

}  // namespace wafertop::test
