#include "report/printer.hpp"

#include "report/layout.hpp"
#include "report/logo.hpp"
#include "report/model.hpp"
#include "report/style.hpp"
#include "report/terminal.hpp"

namespace wafertop {

bool print_report(const cpu_record& cpu, const parsed_options& options) {
  const terminal_size terminal = get_terminal_size();
  report_state state = new_report_state(cpu.vendor, options.style);
  const logo_options logos = logo_options_of(options);
  state.new_intel_logo = use_new_intel_logo(cpu, logos);

  report_model model = build_report_model(cpu, options);
  for (report_field& field : model.fields)
    add_field(state, std::move(field));

  uint32_t label_width = longest_label(state, long_labels);
  const uint32_t text_width = longest_line(state, label_width);

  state.logo = choose_logo(state.vendor, state.new_intel_logo, terminal.width, text_width, logos);
  state.reset = apply_style(state.logo, state.style, options.colors);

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
