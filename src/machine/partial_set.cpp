/*
 * Warns a process confined to part of the online processors, in a singular or a plural wording.
 */
#include "machine/partial_set.hpp"

#include "cli/diagnostics.hpp"

namespace wafertop {

void report_partial_processor_set(int32_t available, int32_t online) {
  // An online count of 0 or less ends here too, since a positive available count is never below
  // it.
  if (available <= 0 || available >= online) return;
  if (available == 1) {
    report_warning_always(
        "Only 1 of the %d online logical processors is available to this process: its sockets, "
        "cores, threads and cache totals count that one only",
        online);
    return;
  }
  report_warning_always(
      "Only %d of the %d online logical processors are available to this process: its sockets, "
      "cores, threads and cache totals count those %d only",
      available, online, available);
}

}  // namespace wafertop
