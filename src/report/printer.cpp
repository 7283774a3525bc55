/*
 * Opens the output surface, then adds the model's fields to its state, measures them, picks and
 * colours a logo, and prints the layout.
 */
#include "report/printer.hpp"

#include "report/logo.hpp"
#include "report/style.hpp"

namespace wafertop {

report_surface open_report_surface(const display_options& display) {
  return report_surface{get_terminal_size(), new_report_state(display.style)};
}

bool print_report(report_surface surface, const report_model& model,
                  const display_options& display) {
  const terminal_size terminal = surface.terminal;
  report_state& state = surface.state;
  for (const report_field& field : model.fields)
    add_field(state, field);

  // Measured after every field is added, since this width goes into the choice of logo.
  const uint32_t text_width = longest_line(state, longest_label(state, long_labels));

  state.logo = choose_logo(model.facts.logo, use_new_intel_logo(model.facts, display.logos),
                           terminal.width, text_width, display.logos);
  // Rewrites the chosen logo in place, so it must follow choose_logo.
  state.reset = apply_style(state.logo, state.style, display.colors);

  print_report_layout(state, plan_layout(state, terminal.width));
  return true;
}

}  // namespace wafertop
