#pragma once

#include <span>
#include <string>

#include "cli/options.hpp"
#include "cli/scanner.hpp"

// The option table as the scanner is given it.
namespace wafertop {

// Every option's value, with ':' after those that take a value.
std::string build_short_options();

// One entry per option, in the table's order, ending with the null entry.
// Each returns the option's value.
std::span<const option> long_options();

}  // namespace wafertop
