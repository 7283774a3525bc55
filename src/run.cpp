#include "run.hpp"

#include <cstring>

#include "build_config.hpp"
#include "cli/diagnostics.hpp"
#include "cli/options.hpp"
#include "cli/output.hpp"
#include "probe/debug_report.hpp"
#include "probe/probe_cpu.hpp"
#include "probe/processor_set.hpp"
#include "report/printer.hpp"

namespace wafertop {
namespace {

struct help_option_row {
  option_id id;
  const char* text;
};

// Rows with a short letter use "  -%c, --%s %*s ..."; the logo options, whose
// short values are not printable, use "      --%s %*s ...".
constexpr help_option_row help_rows[] = {
    {OPT_COLOR, "Set the color scheme (by default, wafertop uses the system color scheme)"},
    {OPT_STYLE, "Set the style of CPU art"},
    {OPT_DEBUG, "Prints CPU model and cpuid levels (debug purposes)"},
    {OPT_LOGO_SHORT, "Shows the short version of the logo"},
    {OPT_LOGO_LONG, "Shows the long version of the logo"},
    {OPT_VERBOSE,
     "Prints extra information (if available) about how wafertop tried fetching information"},
    {OPT_LOGO_INTEL_OLD, "Show the old Intel logo"},
    {OPT_LOGO_INTEL_NEW, "Show the new Intel logo"},
    {OPT_FULL_CPU_NAME, "Show the full CPU name (do not abbreviate it)"},
    {OPT_RAW, "Prints raw cpuid data"},
    {OPT_HELP, "Prints this help and exit"},
    {OPT_VERSION, "Prints wafertop version and exit"},
};

constexpr const char* help_tail[] = {
    "\nCOLORS: \n",
    "  * \"intel\":     Use Intel default color scheme \n",
    "  * \"amd\":       Use AMD default color scheme \n",
    "  * \"ibm\",       Use IBM default color scheme \n",
    "  * \"arm\":       Use ARM default color scheme \n",
    "  * custom:      If color argument do not match \"intel\", \"amd\", \"ibm\" or \"arm\", a "
    "custom scheme can be specified.\n",
    "                 4 colors must be given in RGB with the format: R,G,B:R,G,B:...\n",
    "                 The first 2 colors are the CPU art color and the next 2 colors are the text "
    "colors\n",
    "\nSTYLES: \n",
    "  * \"fancy\":     Default style\n",
    "  * \"retro\":     Old wafertop style\n",
    "  * \"legacy\":    Fallback style for terminals that do not support colors\n",
    "\nEXAMPLES: \n",
    "  Run wafertop with Intel color scheme:\n",
    "    ./wafertop --color intel\n",
    "  Run wafertop with a custom color scheme:\n",
    "    ./wafertop --color 239,90,45:210,200,200:100,200,45:0,200,200\n",
    "\nBUGS: \n",
};

constexpr const char* help_note[] = {
    "\nNOTE: \n",
    "    Peak performance information is NOT accurate. wafertop computes peak performance using "
    "the max\n",
    "    frequency. However, to properly compute peak performance, you need to know the frequency "
    "of the\n",
    "    CPU running AVX code, which is not be fetched by wafertop since it depends on each "
    "specific CPU.\n",
};

bool has_printable_short(option_id id) {
  return option_chars[static_cast<std::size_t>(id)] > ' ';
}

}  // namespace

int32_t longest_option_name() {
  int32_t longest = -1;
  for (const char* name : option_names)
    longest = max_int(longest, static_cast<int32_t>(std::strlen(name)));
  return longest;
}

void print_version() {
  out_printf("wafertop v%s (%s %s)\n", build::VERSION_NUMBER, build::PLATFORM_NAME,
             build::BUILD_ARCH);
}

void print_help(const char* program_path) {
  const int32_t width = longest_option_name();
  out_printf("Usage: %s [OPTION]...\n", program_path);
  out_write("Simple yet fancy CPU architecture fetching tool\n\n");
  out_write("Options: \n");
  for (const help_option_row& row : help_rows) {
    const auto index = static_cast<std::size_t>(row.id);
    const char* name = option_names[index];
    const int pad = width - static_cast<int32_t>(std::strlen(name));
    if (has_printable_short(row.id)) {
      out_printf("  -%c, --%s %*s %s\n", option_chars[index], name, pad, "", row.text);
    } else {
      out_printf("      --%s %*s %s\n", name, pad, "", row.text);
    }
  }
  for (const char* line : help_tail)
    out_write(line);
  out_printf("    Report bugs to %s\n", build::ISSUE_URL);
  for (const char* line : help_note)
    out_write(line);
  out_printf("    For peak performance measurement see: %s\n", build::PEAK_TOOL_URL);
}

int run_program(int argc, char** argv) {
  if (!parse_command_line(argc, argv)) return 1;
  if (help_requested()) {
    print_help(argc > 0 && argv[0] != nullptr ? argv[0] : "wafertop");
    return 0;
  }
  if (version_requested()) {
    print_version();
    return 0;
  }
  set_verbosity(verbose_requested());
  std::optional<cpu_record> cpu = probe_cpu();
  if (!cpu) return 1;
  report_unavailable_processors();
  if (debug_requested()) {
    print_version();
    print_debug_report(*cpu);
    return 0;
  }
  if (raw_requested()) {
    print_version();
    return print_raw_dump(*cpu) ? 0 : 1;
  }
  return print_report(*cpu, get_style(), get_color_scheme(), full_cpu_name_requested()) ? 0 : 1;
}

}  // namespace wafertop
