#pragma once

#include "cli/options.hpp"
#include "probe/cpu_record.hpp"

namespace wafertop {

// The report beside the vendor's logo, fitted to the terminal, in the style and
// colours the options ask for. False when the output state could not be set up.
bool print_report(const cpu_record& cpu, const parsed_options& options);

}  // namespace wafertop
