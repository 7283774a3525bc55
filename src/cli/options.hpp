#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "cli/color_scheme.hpp"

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
