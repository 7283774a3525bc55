#include "cli/options.hpp"

#include <cstring>

#include "cli/diagnostics.hpp"
#include "cli/option_tables.hpp"
#include "cli/output.hpp"

namespace wafertop {
namespace {

struct parsed_options_record {
  bool debug_flag = false;
  bool help_flag = false;
  bool raw_flag = false;
  bool full_cpu_name_flag = false;
  bool logo_long_flag = false;
  bool logo_short_flag = false;
  bool logo_intel_new_flag = false;
  bool logo_intel_old_flag = false;
  bool verbose_flag = false;
  bool version_flag = false;
  art_style style = STYLE_UNSET;
  std::optional<color_scheme> colors;
};

parsed_options_record parsed_options;

char short_char(option_id id) {
  return option_chars[static_cast<std::size_t>(id)];
}
const char* long_name(option_id id) {
  return option_names[static_cast<std::size_t>(id)];
}

// Options that only switch a request on, by the value the scanner returns.
struct flag_option {
  option_id id;
  bool parsed_options_record::*flag;
};

// clang-format off
constexpr flag_option flag_options[] = {
    // option             request
    {OPT_HELP,            &parsed_options_record::help_flag},
    {OPT_FULL_CPU_NAME,   &parsed_options_record::full_cpu_name_flag},
    {OPT_LOGO_SHORT,      &parsed_options_record::logo_short_flag},
    {OPT_LOGO_LONG,       &parsed_options_record::logo_long_flag},
    {OPT_LOGO_INTEL_NEW,  &parsed_options_record::logo_intel_new_flag},
    {OPT_LOGO_INTEL_OLD,  &parsed_options_record::logo_intel_old_flag},
    {OPT_RAW,             &parsed_options_record::raw_flag},
    {OPT_VERBOSE,         &parsed_options_record::verbose_flag},
    {OPT_DEBUG,           &parsed_options_record::debug_flag},
    {OPT_VERSION,         &parsed_options_record::version_flag},
};
// clang-format on

bool* flag_for(int32_t value) {
  for (const flag_option& f : flag_options)
    if (value == short_char(f.id)) return &(parsed_options.*f.flag);
  return nullptr;
}

bool accept_color(const char* value, bool& color_seen) {
  if (color_seen) {
    report_error("Color option specified more than once");
    return false;
  }
  color_seen = true;
  parsed_options.colors.emplace();
  return parse_color_scheme(value, *parsed_options.colors);
}

bool accept_style(const char* value) {
  if (parsed_options.style != STYLE_UNSET) {
    report_error("Style option specified more than once");
    return false;
  }
  parsed_options.style = style_from_name(value);
  if (parsed_options.style == STYLE_INVALID) {
    report_error("Invalid style '%s'", value);
    return false;
  }
  return true;
}

// One result of the scanner; false after an error was reported.
bool accept_option(int32_t value, bool& color_seen) {
  if (value == short_char(OPT_COLOR)) return accept_color(optarg, color_seen);
  if (value == short_char(OPT_STYLE)) return accept_style(optarg);
  if (bool* flag = flag_for(value)) {
    *flag = true;
  } else {
    // '?': unknown or ambiguous, a missing value, or a value nobody takes.
    report_warning("Invalid options");
    parsed_options.help_flag = true;
  }
  return true;
}

bool scan_stops() {
  return parsed_options.help_flag || parsed_options.debug_flag || parsed_options.version_flag;
}

// Two options that contradict each other are both dropped.
void drop_contradiction(bool& a, bool& b, option_id id_a, option_id id_b) {
  if (!a || !b) return;
  report_warning("%s and %s cannot be specified together", long_name(id_a), long_name(id_b));
  a = false;
  b = false;
}

}  // namespace

art_style style_from_name(const char* name) {
  for (std::size_t i = 0; i < style_names.size(); ++i)
    if (style_names[i] != nullptr && std::strcmp(style_names[i], name) == 0)
      return static_cast<art_style>(i);
  return STYLE_INVALID;
}

std::string build_short_options() {
  return format_text("%c:%c:%c%c%c%c%c%c%c%c%c%c", short_char(OPT_STYLE), short_char(OPT_COLOR),
                     short_char(OPT_HELP), short_char(OPT_RAW), short_char(OPT_FULL_CPU_NAME),
                     short_char(OPT_LOGO_SHORT), short_char(OPT_LOGO_LONG),
                     short_char(OPT_LOGO_INTEL_NEW), short_char(OPT_LOGO_INTEL_OLD),
                     short_char(OPT_DEBUG), short_char(OPT_VERBOSE), short_char(OPT_VERSION));
}

bool parse_command_line(int argc, char** argv) {
  opterr = 0;
  optind = 0;  // a fresh scan of this vector
  parsed_options = {};
  bool color_seen = false;
  const std::string short_options = build_short_options();

  int32_t index = 0;
  int32_t value = getopt_long(argc, argv, short_options.c_str(), long_options.data(), &index);
  // Once help, debug or version is set, the element scanned next is consumed
  // without being acted upon, and nothing after it is scanned.
  while (!scan_stops() && value != -1) {
    if (!accept_option(value, color_seen)) return false;
    index = 0;
    value = getopt_long(argc, argv, short_options.c_str(), long_options.data(), &index);
  }

  if (optind < argc) {  // a non-option word, or elements left unscanned
    report_warning("Invalid options");
    parsed_options.help_flag = true;
  }
  const int requests =
      int{parsed_options.help_flag} + int{parsed_options.version_flag} + int{color_seen};
  if (requests > 1) {
    report_warning("You should specify just one option");
    parsed_options.help_flag = true;
  }
  drop_contradiction(parsed_options.logo_intel_new_flag, parsed_options.logo_intel_old_flag,
                     OPT_LOGO_INTEL_NEW, OPT_LOGO_INTEL_OLD);
  drop_contradiction(parsed_options.logo_short_flag, parsed_options.logo_long_flag, OPT_LOGO_SHORT,
                     OPT_LOGO_LONG);
  return true;
}

bool help_requested() {
  return parsed_options.help_flag;
}
bool version_requested() {
  return parsed_options.version_flag;
}
bool verbose_requested() {
  return parsed_options.verbose_flag;
}
bool debug_requested() {
  return parsed_options.debug_flag;
}
bool raw_requested() {
  return parsed_options.raw_flag;
}
bool full_cpu_name_requested() {
  return parsed_options.full_cpu_name_flag;
}
bool logo_long_requested() {
  return parsed_options.logo_long_flag;
}
bool logo_short_requested() {
  return parsed_options.logo_short_flag;
}
bool logo_intel_new_requested() {
  return parsed_options.logo_intel_new_flag;
}
bool logo_intel_old_requested() {
  return parsed_options.logo_intel_old_flag;
}
art_style get_style() {
  return parsed_options.style;
}
const std::optional<color_scheme>& get_color_scheme() {
  return parsed_options.colors;
}

}  // namespace wafertop
