#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "cli/color_scheme.hpp"
#include "cli/display_options.hpp"
#include "cli/probe_options.hpp"

// The program's options, the requests they make, and the output they select.
namespace wafertop {

art_style style_from_name(const char* name);

// What a run prints: exactly one of these.
enum output_mode : int32_t {
  MODE_HELP = 0,
  MODE_VERSION = 1,
  MODE_DEBUG = 2,
  MODE_RAW = 3,
  MODE_JSON = 4,
  MODE_REPORT = 5,
};
inline constexpr int32_t MODE_COUNT = 6;

// Every request and value of the command line as the scan leaves it, before
// a mode is chosen.
struct command_requests {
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
  bool measure_freq_flag = false;
  art_style style = STYLE_UNSET;
  std::optional<color_scheme> colors;
};

// What the command line asks for: the output, how it is drawn, how the
// processor is probed.
struct parsed_options {
  output_mode mode = MODE_REPORT;
  display_options display;
  probe_options probe;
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
  // 4, which nobody types but which the scanner accepts as short options too;
  // values from LONG_ONLY on have no short form at all.
  int32_t value;
  option_argument argument;
  // Where it goes: the request a flag switches on, or for an option with a
  // value the function that checks and stores it (false after an error).
  bool command_requests::*flag;
  bool (*accept)(command_requests& requests, const char* value);
  const char* help;  // its line of the help text
};

// Every option, in the order of the help text.
std::span<const option_row> option_table();

// Whether the option has a short letter a user can type.
constexpr bool has_short_letter(const option_row& row) {
  return row.value > ' ' && row.value < 0x7f;
}

// Scans the command line: the requests that remain set, or nothing after an
// error was reported. The scanner may reorder argv.
std::optional<command_requests> scan_command_line(int argc, char** argv);

// The output a scan asks for: the first request still set in the order help,
// version, debug, raw, json; the report when none is.
output_mode select_mode(const command_requests& requests);

// Reads the command line: the mode and the options, or nothing after an error
// was reported. The scanner may reorder argv.
std::optional<parsed_options> parse_command_line(int argc, char** argv);

}  // namespace wafertop
