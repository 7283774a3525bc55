#include "report/printer.hpp"

#include <string>

#include "report/fields.hpp"
#include "report/layout.hpp"
#include "report/logo.hpp"
#include "report/style.hpp"
#include "report/terminal.hpp"
#include "uarch/name_abbrev.hpp"
#include "uarch/process.hpp"

namespace wafertop {
namespace {

// Every value text, asked for in a fixed order whether or not its line is shown
// (some producers report problems as they go).
struct report_texts {
  std::string uarch;
  std::string technology;
  std::optional<std::string> sockets;
  std::string max_frequency;
  std::string cores;
  std::string cores_total;
  std::string name;
  std::string avx;
  std::string fma;
  std::optional<std::string> l1i;
  std::optional<std::string> l1d;
  std::optional<std::string> l2;
  std::optional<std::string> l3;
  std::string peak;
};

report_texts collect_texts(cpu_record& cpu, bool full_cpu_name) {
  report_texts t;
  t.uarch = get_uarch_name(cpu);
  t.technology = get_str_technology(cpu);
  t.sockets = get_str_sockets(cpu.topology);
  t.max_frequency = get_str_max_frequency(cpu.frequency);
  t.cores = get_str_cores(cpu, cpu.topology, false);
  t.cores_total = get_str_cores(cpu, cpu.topology, true);
  t.name = get_str_cpu_name(cpu, full_cpu_name);
  t.avx = get_str_avx(cpu);
  t.fma = get_str_fma(cpu);
  t.l1i = get_str_l1i_size(cpu.cach);
  t.l1d = get_str_l1d_size(cpu.cach);
  t.l2 = get_str_l2_size(cpu.cach);
  t.l3 = get_str_l3_size(cpu.cach);
  t.peak = get_str_peak_perf(cpu.peak_flops);
  return t;
}

// The lines that apply: the hypervisor only inside a virtual machine, the
// socket count and the total cores only with two sockets or more, the caches
// the processor has.
void add_fields(report_state& state, const cpu_record& cpu, report_texts& t) {
  add_field(state, FIELD_NAME, std::move(t.name));
  if (cpu.hypervisor.present)
    add_field(state, FIELD_HYPERVISOR,
              cpu.hypervisor.name != nullptr ? std::optional<std::string>{cpu.hypervisor.name}
                                             : std::nullopt);
  add_field(state, FIELD_UARCH, std::move(t.uarch));
  add_field(state, FIELD_TECHNOLOGY, std::move(t.technology));
  add_field(state, FIELD_MAX_FREQUENCY, std::move(t.max_frequency));
  if (get_nsockets(cpu.topology) > 1) {
    add_field(state, FIELD_SOCKETS, std::move(t.sockets));
    add_field(state, FIELD_CORES, std::move(t.cores));
    add_field(state, FIELD_CORES_TOTAL, std::move(t.cores_total));
  } else {
    add_field(state, FIELD_CORES, std::move(t.cores));
  }
  add_field(state, FIELD_AVX, std::move(t.avx));
  add_field(state, FIELD_FMA, std::move(t.fma));
  add_field(state, FIELD_L1I, std::move(t.l1i));
  add_field(state, FIELD_L1D, std::move(t.l1d));
  if (t.l2) add_field(state, FIELD_L2, std::move(t.l2));
  if (t.l3) add_field(state, FIELD_L3, std::move(t.l3));
  add_field(state, FIELD_PEAK, std::move(t.peak));
}

}  // namespace

bool print_report(cpu_record& cpu, art_style style, const std::optional<color_scheme>& colors,
                  bool full_cpu_name) {
  const terminal_size terminal = get_terminal_size();
  report_state state = new_report_state(get_cpu_vendor(cpu), style);
  const logo_options options = logo_options_from_command_line();
  state.new_intel_logo = use_new_intel_logo(cpu, options);

  report_texts texts = collect_texts(cpu, full_cpu_name);
  add_fields(state, cpu, texts);

  uint32_t label_width = longest_label(state, long_labels);
  const uint32_t text_width = longest_line(state, label_width);

  state.logo = choose_logo(state.vendor, state.new_intel_logo, terminal.width, text_width, options);
  state.reset = apply_style(state.logo, state.style, colors);

  // Long labels while the long text fits beside the chosen logo.
  const label_table* labels = &long_labels;
  if (!logo_fits(terminal.width, state.logo, text_width)) {
    labels = &short_labels;
    label_width = longest_label(state, short_labels);
  }
  print_logo_and_fields(state, label_width, terminal.width - state.logo.width, *labels);
  return true;
}

}  // namespace wafertop
