#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/color_scheme.hpp"
#include "cli/scanner.hpp"

// The twelve options, the requests they make, and the style names.
namespace wafertop {

enum option_id : int32_t {
  OPT_STYLE = 0,
  OPT_COLOR = 1,
  OPT_HELP = 2,
  OPT_RAW = 3,
  OPT_FULL_CPU_NAME = 4,
  OPT_LOGO_LONG = 5,
  OPT_LOGO_SHORT = 6,
  OPT_LOGO_INTEL_NEW = 7,
  OPT_LOGO_INTEL_OLD = 8,
  OPT_DEBUG = 9,
  OPT_VERBOSE = 10,
  OPT_VERSION = 11,
};
inline constexpr std::size_t OPTION_COUNT = 12;

inline constexpr std::array<const char*, OPTION_COUNT> option_names{
    "style",      "color",          "help",           "raw",   "full-cpu-name", "logo-long",
    "logo-short", "logo-intel-new", "logo-intel-old", "debug", "verbose",       "version"};

// The logo options' short values are the control characters 1 to 4: nobody
// types them; they are the values the scanner returns for the long forms.
inline constexpr std::array<char, OPTION_COUNT> option_chars{
    's', 'c', 'h', 'r', 'F', '\x01', '\x02', '\x03', '\x04', 'd', 'v', 'V'};

enum art_style : int32_t {
  STYLE_UNSET = 0,
  STYLE_FANCY = 1,
  STYLE_RETRO = 2,
  STYLE_LEGACY = 3,
  STYLE_INVALID = 4,
};

inline constexpr std::array<const char*, 5> style_names{nullptr, "fancy", "retro", "legacy",
                                                        nullptr};

art_style style_from_name(const char* name);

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

// Reads the command line; false after an error was reported. The scanner may
// reorder argv.
bool parse_command_line(int argc, char** argv);

bool help_requested();
bool version_requested();
bool verbose_requested();
bool debug_requested();
bool raw_requested();
bool full_cpu_name_requested();
bool logo_long_requested();
bool logo_short_requested();
bool logo_intel_new_requested();
bool logo_intel_old_requested();
art_style get_style();
const std::optional<color_scheme>& get_color_scheme();

}  // namespace wafertop
