#include "run.hpp"

#include <cstring>

#include "build_config.hpp"
#include "cli/diagnostics.hpp"
#include "cli/options.hpp"
#include "cli/output.hpp"
#include "estimate/peak.hpp"
#include "probe/debug_report.hpp"
#include "probe/probe_cpu.hpp"
#include "probe/processor_set.hpp"
#include "report/json.hpp"
#include "report/printer.hpp"

namespace wafertop {
namespace {

constexpr const char* help_tail[] = {
    "\nCOLORS: \n",
    "  * \"intel\":     Use Intel default color scheme \n",
    "  * \"amd\":       Use AMD default color scheme \n",
    "  * \"ibm\":       Use IBM default color scheme \n",
    "  * \"arm\":       Use ARM default color scheme \n",
    "  * custom:      If color argument do not match \"intel\", \"amd\", \"ibm\" or \"arm\", a "
    "custom scheme can be specified.\n",
    "                 5 colors must be given in RGB with the format: R,G,B:R,G,B:...\n",
    "                 The first 3 colors are the CPU art colors and the next 2 colors are the "
    "text colors\n",
    "\nSTYLES: \n",
    "  * \"fancy\":     Default style\n",
    "  * \"retro\":     Old wafertop style\n",
    "  * \"legacy\":    Fallback style for terminals that do not support colors\n",
    "\nEXAMPLES: \n",
    "  Run wafertop with Intel color scheme:\n",
    "    ./wafertop --color intel\n",
    "  Run wafertop with a custom color scheme:\n",
    "    ./wafertop --color 239,90,45:210,200,200:100,200,45:0,200,200:255,255,255\n",
    "\nBUGS: \n",
};

constexpr const char* help_note[] = {
    "\nNOTE: \n",
    "    Peak performance information is NOT accurate. wafertop computes peak performance using "
    "the max\n",
    "    frequency. However, to properly compute peak performance, you need to know the frequency "
    "of the\n",
    "    CPU running AVX code, which is not fetched by wafertop since it depends on each "
    "specific CPU.\n",
};

}  // namespace

int32_t longest_option_name() {
  int32_t longest = -1;
  for (const option_row& row : option_table())
    longest = max_int(longest, static_cast<int32_t>(std::strlen(row.name)));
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
  // Options with a letter use "  -%c, --%s %*s ...", the others "      --%s %*s ...".
  for (const option_row& row : option_table()) {
    const int pad = width - static_cast<int32_t>(std::strlen(row.name));
    if (has_short_letter(row)) {
      out_printf("  -%c, --%s %*s %s\n", row.value, row.name, pad, "", row.help);
    } else {
      out_printf("      --%s %*s %s\n", row.name, pad, "", row.help);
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
  const std::optional<parsed_options> options = parse_command_line(argc, argv);
  if (!options) return 1;
  if (options->help_flag) {
    print_help(argc > 0 && argv[0] != nullptr ? argv[0] : "wafertop");
    return 0;
  }
  if (options->version_flag) {
    print_version();
    return 0;
  }
  set_verbosity(options->verbose_flag);
  std::optional<cpu_record> cpu = probe_cpu();
  if (!cpu) return 1;
  fill_peak_estimate(*cpu);
  report_unavailable_processors(cpu->topology.logical_total);
  if (options->debug_flag) {
    print_version();
    print_debug_report(*cpu);
    return 0;
  }
  if (options->raw_flag) {
    print_version();
    return print_raw_dump(*cpu) ? 0 : 1;
  }
  if (options->json_flag) {
    print_json_report(*cpu, *options);
    return 0;
  }
  return print_report(*cpu, *options) ? 0 : 1;
}

}  // namespace wafertop
