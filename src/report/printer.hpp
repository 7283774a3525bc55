#pragma once

#include "cli/display_options.hpp"
#include "report/layout.hpp"
#include "report/model.hpp"
#include "report/terminal.hpp"

namespace wafertop {

// What the report is drawn on, read before the model is built (so that a
// warning on the terminal's size stands before the model's diagnostics): the
// terminal's size and the resolved style (standard output switched to escape
// processing).
struct report_surface {
  terminal_size terminal;
  report_state state;
};
report_surface open_report_surface(const display_options& display);

// The report beside the vendor's logo, fitted to the terminal, in the style and
// colours the options ask for. False when the output state could not be set up.
bool print_report(report_surface surface, const report_model& model,
                  const display_options& display);

}  // namespace wafertop
