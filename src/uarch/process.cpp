/*
 * Reads the microarchitecture entry held in a processor record, handing out its name by reference
 * and turning its process into display text.
 */
#include "uarch/process.hpp"

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"

namespace wafertop {

const std::string& get_uarch_name(const cpu_record& cpu) {
  return cpu.uarch.name;
}

std::string get_str_technology(const cpu_record& cpu) {
  const int32_t p = cpu.uarch.process;
  if (p == -1) return STRING_UNKNOWN;
  // Processes above 100 nm are shown in micrometres.
  if (p > 100) return format_text("%.2fum", static_cast<double>(p) / 1000.0);
  // 180 has already become "0.18um", while exactly 100 gives "100nm"; 0 and values below -1 fall
  // through to the error.
  if (p >= 1) return format_text("%dnm", p);
  report_internal_error("Found invalid process: '%d'", p);
  return STRING_UNKNOWN;
}

}  // namespace wafertop
