/*
 * Formats a process size in nanometres as text.
 */
#include "report/process.hpp"

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"

namespace wafertop {

std::string get_str_technology(int32_t process) {
  if (process == -1) return STRING_UNKNOWN;
  // Processes above 100 nm are shown in micrometres.
  if (process > 100) return format_text("%.2fum", static_cast<double>(process) / 1000.0);
  // 180 has already left as "0.18um"; 100 still gives "100nm", while 0 and values below -1 are
  // reported.
  if (process >= 1) return format_text("%dnm", process);
  report_internal_error("Found invalid process: '%d'", process);
  return STRING_UNKNOWN;
}

}  // namespace wafertop
