#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "cli/color_scheme.hpp"

// The program's options, the requests they make, and the style names.
namespace wafertop {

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

// What the command line asks for. Parsing fills it once; the run passes it to
// whatever needs an answer.
struct parsed_options {
  bool debug_flag = false;
  bool help_flag = false;
  bool raw_flag = false;
  bool json_flag = false;
  bool full_cpu_name_flag = false;
  bool logo_long_flag = false;   // the long logo whatever the terminal's width
  bool logo_short_flag = false;  // the short logo whatever the terminal's width
  bool logo_intel_new_flag = false;
  bool logo_intel_old_flag = false;
  bool verbose_flag = false;
  bool version_flag = false;
  art_style style = STYLE_UNSET;
  std::optional<color_scheme> colors;
};

enum option_argument : int32_t {
  OPTION_NO_VALUE = 0,
  OPTION_VALUE = 1,  // required
};

inline constexpr int32_t LONG_ONLY = 0x100;

// One option: everything the scanner, the parser and the help text know of it.
struct option_row {
  const char* name;  // long name, given as --name
  // What the scanner returns for it. A printable value is the short option
  // letter as well. The logo options' values are the control characters 1 to
  // 4, which nobody types (the scanner still accepts them as short options, as
  // it always has); values from LONG_ONLY on have no short form at all.
  int32_t value;
  option_argument argument;
  // Where it goes: the request a flag switches on, or for an option with a
  // value the function that checks and stores it (false after an error).
  bool parsed_options::*flag;
  bool (*accept)(parsed_options& options, const char* value);
  const char* help;  // its line of the help text
};

// Every option, in the order of the help text.
std::span<const option_row> option_table();

// Whether the option has a short letter a user can type.
constexpr bool has_short_letter(const option_row& row) {
  return row.value > ' ' && row.value < 0x7f;
}

// Reads the command line: the requests, or nothing after an error was
// reported. The scanner may reorder argv.
std::optional<parsed_options> parse_command_line(int argc, char** argv);

}  // namespace wafertop
