#include "run.hpp"

#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "build_config.hpp"
#include "cli/diagnostics.hpp"
#include "cli/options.hpp"
#include "cli/output.hpp"
#include "machine/architecture.hpp"
#include "platform/platform.hpp"
#include "report/json.hpp"
#include "report/model.hpp"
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

// What a renderer is given. The model is built at most once, when the
// renderer first asks for it, so that what the renderer reads before (the
// terminal's size) reports its diagnostics first.
class run_inputs {
 public:
  run_inputs(const char* path, const display_options& options)
      : program_path(path), display(options) {}

  const char* program_path;
  const display_options& display;
  const probe_options* probe = nullptr;
  std::unique_ptr<probed_machine> machine;  // the modes that need the machine's facts

  const report_model& model() {
    if (!model_) model_ = build_report_model(machine->facts(), display);
    return *model_;
  }

 private:
  std::optional<report_model> model_;
};

// What a mode needs before its renderer runs.
enum mode_needs : int32_t {
  NEEDS_NOTHING = 0,  // no processor: nothing is probed
  NEEDS_MACHINE = 1,  // the renderer probes what it prints (the debug report, the raw dump)
  NEEDS_FACTS = 2,    // the facts of a probe that succeeded, with its estimates
};

int render_help(run_inputs& in) {
  print_help(in.program_path);
  return 0;
}

int render_version(run_inputs&) {
  print_version();
  return 0;
}

int render_debug(run_inputs& in) {
  return current_architecture().print_debug_report(*in.probe, print_version);
}

int render_raw(run_inputs& in) {
  return current_architecture().print_raw_dump(*in.probe, print_version);
}

int render_json(run_inputs& in) {
  print_json_report(in.model());
  return 0;
}

int render_report(run_inputs& in) {
  report_surface surface = open_report_surface(in.display);
  return print_report(std::move(surface), in.model(), in.display) ? 0 : 1;
}

// One row per output mode: what it needs and how it is printed; the renderer
// answers the exit status.
struct mode_row {
  output_mode mode;
  mode_needs needs;
  int (*render)(run_inputs& in);
};

// clang-format off
constexpr mode_row mode_rows[] = {
    {MODE_HELP,    NEEDS_NOTHING, render_help},
    {MODE_VERSION, NEEDS_NOTHING, render_version},
    {MODE_DEBUG,   NEEDS_MACHINE, render_debug},
    {MODE_RAW,     NEEDS_MACHINE, render_raw},
    {MODE_JSON,    NEEDS_FACTS,   render_json},
    {MODE_REPORT,  NEEDS_FACTS,   render_report},
};
// clang-format on

constexpr bool one_row_per_mode() {
  int32_t index = 0;
  for (const mode_row& row : mode_rows)
    if (row.mode != index++) return false;
  return index == MODE_COUNT;
}
static_assert(one_row_per_mode(), "every output mode has its row, in the order of its value");

const mode_row& row_of(output_mode mode) {
  return mode_rows[mode >= 0 && mode < MODE_COUNT ? mode : MODE_HELP];
}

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
  const mode_row& row = row_of(options->mode);
  run_inputs in{argc > 0 && argv[0] != nullptr ? argv[0] : "wafertop", options->display};
  if (row.needs == NEEDS_NOTHING) return row.render(in);
  set_verbosity(options->probe.verbose);
  in.probe = &options->probe;
  if (row.needs == NEEDS_FACTS) {
    in.machine = current_architecture().probe(options->probe);
    if (!in.machine) return 1;
  }
  return row.render(in);
}

}  // namespace wafertop
