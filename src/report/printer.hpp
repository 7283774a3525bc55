#pragma once

#include <optional>

#include "cli/color_scheme.hpp"
#include "cli/options.hpp"
#include "probe/cpu_record.hpp"

namespace wafertop {

// The report beside the vendor's logo, fitted to the terminal. False when the
// output state could not be set up.
bool print_report(cpu_record& cpu, art_style style, const std::optional<color_scheme>& colors,
                  bool full_cpu_name);

}  // namespace wafertop
