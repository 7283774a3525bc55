#include "probe/debug_report.hpp"

// PLACEHOLDER until the debug report and raw dump land.
namespace wafertop {
void print_debug_report(const cpu_record&) {}
bool print_raw_dump(const cpu_record&) { return true; }
}  // namespace wafertop
