#include "run.hpp"

#include <cstring>
#include <optional>
#include <utility>

#include "arch/aarch64/arm_facts.hpp"
#include "arch/aarch64/arm_output.hpp"
#include "arch/aarch64/arm_probe.hpp"
#include "arch/x86/debug_report.hpp"
#include "arch/x86/peak.hpp"
#include "arch/x86/probe_cpu.hpp"
#include "arch/x86/processor_set.hpp"
#include "build_config.hpp"
#include "cli/diagnostics.hpp"
#include "cli/options.hpp"
#include "cli/output.hpp"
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
  // What the modes that probe read: an x86 processor's record, or an AArch64
  // machine's.
  const cpu_record* cpu = nullptr;
  const arm_record* arm = nullptr;

  const report_model& model() {
    if (!model_)
      model_ = cpu != nullptr ? build_report_model(*cpu, display)
                              : build_report_model(arm_report_facts(*arm), display);
    return *model_;
  }

 private:
  std::optional<report_model> model_;
};

// What a mode needs before its renderer runs.
enum mode_needs : int32_t {
  NEEDS_NOTHING = 0,  // no processor: nothing is probed
  NEEDS_CPUID = 1,    // CPUID and the processors, whatever the vendor (probe_for_dump)
  NEEDS_VENDOR = 2,   // the same for a vendor the program knows; no cache or topology probe
  NEEDS_RECORD = 3,   // the record of a probe that succeeded, with its estimate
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
  print_version();
  if (in.arm != nullptr) {
    print_arm_debug_report(*in.arm);
  } else {
    print_debug_report(*in.cpu);
  }
  return 0;
}

int render_raw(run_inputs& in) {
  print_version();
  // AArch64: the raw dump probes as it prints, so no record comes before it.
  if (in.cpu == nullptr) return print_arm_raw_dump(*in.probe) ? 0 : 1;
  return print_raw_dump(*in.cpu) ? 0 : 1;
}

int render_json(run_inputs& in) {
  print_json_report(in.model());
  return 0;
}

int render_report(run_inputs& in) {
  report_surface surface = in.cpu != nullptr ? open_report_surface(*in.cpu, in.display)
                                             : open_report_surface(VENDOR_ARM, in.display);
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
    {MODE_DEBUG,   NEEDS_VENDOR,  render_debug},
    {MODE_RAW,     NEEDS_CPUID,   render_raw},
    {MODE_JSON,    NEEDS_RECORD,  render_json},
    {MODE_REPORT,  NEEDS_RECORD,  render_report},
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

// The record a mode that reads the processor needs; nothing after the error
// that ends the run. Only the report and the JSON count the processors, and
// say when those counts hold part of the machine only.
std::optional<cpu_record> probe_for(mode_needs needs, const probe_options& options) {
  switch (needs) {
    case NEEDS_CPUID:
      return probe_for_dump(options);
    case NEEDS_VENDOR:
      return probe_for_debug();
    default:
      break;
  }
  std::optional<cpu_record> cpu = probe_cpu(options);
  if (!cpu) return std::nullopt;
  fill_peak_estimate(*cpu);
  report_unavailable_processors(cpu->topology);
  return cpu;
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

namespace {

// An AArch64 machine: the raw dump probes as it prints; the debug report reads
// no topology or cache file.
int run_on_arm(const mode_row& row, run_inputs& in, const probe_options& options) {
  if (row.mode == MODE_RAW) return row.render(in);
  const arm_probe_depth depth =
      row.needs == NEEDS_RECORD ? arm_probe_depth::full : arm_probe_depth::identity;
  const std::optional<arm_record> arm = probe_arm(options, depth);
  if (!arm) return 1;
  in.arm = &*arm;
  return row.render(in);
}

bool on_arm() {
  return current_platform().architecture() == machine_architecture::aarch64;
}

}  // namespace

int run_program(int argc, char** argv) {
  const std::optional<parsed_options> options = parse_command_line(argc, argv);
  if (!options) return 1;
  const mode_row& row = row_of(options->mode);
  run_inputs in{argc > 0 && argv[0] != nullptr ? argv[0] : "wafertop", options->display};
  if (row.needs == NEEDS_NOTHING) return row.render(in);
  set_verbosity(options->probe.verbose);
  in.probe = &options->probe;
  if (on_arm()) return run_on_arm(row, in, options->probe);
  std::optional<cpu_record> cpu = probe_for(row.needs, options->probe);
  if (!cpu) return 1;
  in.cpu = &*cpu;
  return row.render(in);
}

}  // namespace wafertop
