#include "report/printer.hpp"

#include "cli/output.hpp"

// PLACEHOLDER until the report printer lands.
namespace wafertop {
bool print_report(cpu_record& cpu, art_style, const std::optional<color_scheme>&, bool) {
  out_printf("%s\n", cpu.name.c_str());
  return true;
}
}  // namespace wafertop
