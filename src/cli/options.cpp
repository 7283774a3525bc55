#include "cli/options.hpp"

#include <cstring>
#include <vector>

#include "cli/diagnostics.hpp"
#include "cli/option_tables.hpp"

namespace wafertop {
namespace {

// A second --color is an error: the scheme is the mark that one was seen.
bool accept_color(command_requests& requests, const char* value) {
  if (requests.colors) {
    report_error("Color option specified more than once");
    return false;
  }
  requests.colors.emplace();
  return parse_color_scheme(value, *requests.colors);
}

bool accept_style(command_requests& requests, const char* value) {
  if (requests.style != STYLE_UNSET) {
    report_error("Style option specified more than once");
    return false;
  }
  requests.style = style_from_name(value);
  if (requests.style == STYLE_INVALID) {
    report_error("Invalid style '%s'", value);
    return false;
  }
  return true;
}

using P = command_requests;

// The logo options, --json and --measure-freq have no letter (see option_row::value).
// clang-format off
constexpr option_row option_rows[] = {
    // long name        value   argument         where it goes
    //   help text
    {"color",           'c',    OPTION_VALUE,    nullptr, accept_color,
     "Set the color scheme (by default, wafertop uses the system color scheme)"},
    {"style",           's',    OPTION_VALUE,    nullptr, accept_style,
     "Set the style of CPU art"},
    {"debug",           'd',    OPTION_NO_VALUE, &P::debug_flag, nullptr,
     "Prints CPU model and cpuid levels (debug purposes)"},
    {"logo-short",      '\x02', OPTION_NO_VALUE, &P::logo_short_flag, nullptr,
     "Shows the short version of the logo"},
    {"logo-long",       '\x01', OPTION_NO_VALUE, &P::logo_long_flag, nullptr,
     "Shows the long version of the logo"},
    {"verbose",         'v',    OPTION_NO_VALUE, &P::verbose_flag, nullptr,
     "Prints extra information (if available) about how wafertop tried fetching information"},
    {"logo-intel-old",  '\x04', OPTION_NO_VALUE, &P::logo_intel_old_flag, nullptr,
     "Show the old Intel logo"},
    {"logo-intel-new",  '\x03', OPTION_NO_VALUE, &P::logo_intel_new_flag, nullptr,
     "Show the new Intel logo"},
    {"full-cpu-name",   'F',    OPTION_NO_VALUE, &P::full_cpu_name_flag, nullptr,
     "Show the full CPU name (do not abbreviate it)"},
    {"raw",             'r',    OPTION_NO_VALUE, &P::raw_flag, nullptr,
     "Prints raw cpuid data"},
    {"json",            LONG_ONLY, OPTION_NO_VALUE, &P::json_flag, nullptr,
     "Prints CPU information as a JSON object"},
    {"measure-freq",    LONG_ONLY + 1, OPTION_NO_VALUE, &P::measure_freq_flag, nullptr,
     "Measures the max frequency when neither the CPU nor the system reports it (about 0.2 s)"},
    {"help",            'h',    OPTION_NO_VALUE, &P::help_flag, nullptr,
     "Prints this help and exit"},
    {"version",         'V',    OPTION_NO_VALUE, &P::version_flag, nullptr,
     "Prints wafertop version and exit"},
};
// clang-format on

// The request of each mode, first to last in precedence; with none of them
// set the run prints the report.
struct mode_request {
  bool command_requests::*flag;
  output_mode mode;
};
constexpr mode_request mode_precedence[] = {
    {&P::help_flag, MODE_HELP}, {&P::version_flag, MODE_VERSION}, {&P::debug_flag, MODE_DEBUG},
    {&P::raw_flag, MODE_RAW},   {&P::json_flag, MODE_JSON},
};

const option_row* row_of_value(int32_t value) {
  for (const option_row& row : option_rows)
    if (value == row.value) return &row;
  return nullptr;
}

const char* name_of(bool command_requests::*flag) {
  for (const option_row& row : option_rows)
    if (row.flag == flag) return row.name;
  return "";
}

// One result of the scanner; false after an error was reported.
bool accept_option(command_requests& options, int32_t value) {
  const option_row* row = row_of_value(value);
  if (row == nullptr) {
    // '?': unknown or ambiguous, a missing value, or a value nobody takes.
    report_warning("Invalid options");
    options.help_flag = true;
    return true;
  }
  if (row->accept != nullptr) return row->accept(options, optarg);
  options.*(row->flag) = true;
  return true;
}

bool scan_stops(const command_requests& options) {
  return options.help_flag || options.debug_flag || options.version_flag;
}

// Two options that contradict each other are both dropped.
void drop_contradiction(command_requests& options, bool command_requests::*a,
                        bool command_requests::*b) {
  if (!(options.*a) || !(options.*b)) return;
  report_warning("%s and %s cannot be specified together", name_of(a), name_of(b));
  options.*a = false;
  options.*b = false;
}

// After the scan: leftovers and requests that exclude each other become a
// request for help; contradictory logo choices are dropped.
void settle(command_requests& options, int argc) {
  if (optind < argc) {  // a non-option word, or elements left unscanned
    report_warning("Invalid options");
    options.help_flag = true;
  }
  const int requests =
      int{options.help_flag} + int{options.version_flag} + int{options.colors.has_value()};
  if (requests > 1) {
    report_warning("You should specify just one option");
    options.help_flag = true;
  }
  drop_contradiction(options, &P::logo_intel_new_flag, &P::logo_intel_old_flag);
  drop_contradiction(options, &P::logo_short_flag, &P::logo_long_flag);
}

display_options display_options_of(const command_requests& requests) {
  return display_options{requests.style, requests.colors,
                         logo_options{requests.logo_long_flag, requests.logo_short_flag,
                                      requests.logo_intel_new_flag, requests.logo_intel_old_flag},
                         requests.full_cpu_name_flag};
}

std::vector<option> make_long_options() {
  std::vector<option> table;
  for (const option_row& row : option_rows) {
    const int32_t has_arg = row.argument == OPTION_VALUE ? required_argument : no_argument;
    table.push_back(option{row.name, has_arg, nullptr, row.value});
  }
  table.push_back(option{nullptr, no_argument, nullptr, 0});
  return table;
}

}  // namespace

std::span<const option_row> option_table() {
  return option_rows;
}

art_style style_from_name(const char* name) {
  for (std::size_t i = 0; i < style_names.size(); ++i)
    if (style_names[i] != nullptr && std::strcmp(style_names[i], name) == 0)
      return static_cast<art_style>(i);
  return STYLE_INVALID;
}

std::string build_short_options() {
  std::string text;
  for (const option_row& row : option_rows) {
    if (row.value >= LONG_ONLY) continue;
    text += static_cast<char>(row.value);
    if (row.argument == OPTION_VALUE) text += ':';
  }
  return text;
}

std::span<const option> long_options() {
  static const std::vector<option> table = make_long_options();
  return table;
}

std::optional<command_requests> scan_command_line(int argc, char** argv) {
  opterr = 0;
  optind = 0;  // a fresh scan of this vector
  command_requests options;
  const std::string short_options = build_short_options();
  const option* table = long_options().data();

  int32_t index = 0;
  int32_t value = getopt_long(argc, argv, short_options.c_str(), table, &index);
  // Once help, debug or version is set, the element scanned next is consumed
  // without being acted upon, and nothing after it is scanned.
  while (!scan_stops(options) && value != -1) {
    if (!accept_option(options, value)) return std::nullopt;
    index = 0;
    value = getopt_long(argc, argv, short_options.c_str(), table, &index);
  }
  settle(options, argc);
  return options;
}

output_mode select_mode(const command_requests& requests) {
  for (const mode_request& request : mode_precedence)
    if (requests.*(request.flag)) return request.mode;
  return MODE_REPORT;
}

std::optional<parsed_options> parse_command_line(int argc, char** argv) {
  const std::optional<command_requests> requests = scan_command_line(argc, argv);
  if (!requests) return std::nullopt;
  return parsed_options{select_mode(*requests), display_options_of(*requests),
                        probe_options{requests->verbose_flag, requests->measure_freq_flag}};
}

}  // namespace wafertop
