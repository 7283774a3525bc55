#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cli/options.hpp"
#include "cli/scanner.hpp"

// The options as the scanner is given them.
namespace wafertop {

// What the scanner is given: "s:c:hrF" and the four logo values, then "dvV".
std::string build_short_options();

// The long options in the order abbreviations are matched, ending with the
// null entry. Each returns its short value.
constexpr option long_option(option_id id, int32_t has_arg) {
  return {option_names[static_cast<std::size_t>(id)], has_arg, nullptr,
          option_chars[static_cast<std::size_t>(id)]};
}
// clang-format off
inline constexpr std::array<option, OPTION_COUNT + 1> long_options{
    // option            argument
    long_option(OPT_STYLE,           required_argument),
    long_option(OPT_COLOR,           required_argument),
    long_option(OPT_HELP,            no_argument),
    long_option(OPT_LOGO_INTEL_NEW,  no_argument),
    long_option(OPT_LOGO_INTEL_OLD,  no_argument),
    long_option(OPT_FULL_CPU_NAME,   no_argument),
    long_option(OPT_RAW,             no_argument),
    long_option(OPT_LOGO_SHORT,      no_argument),
    long_option(OPT_LOGO_LONG,       no_argument),
    long_option(OPT_DEBUG,           no_argument),
    long_option(OPT_VERBOSE,         no_argument),
    long_option(OPT_VERSION,         no_argument),
    option{nullptr, no_argument, nullptr, 0},
};
// clang-format on

}  // namespace wafertop
