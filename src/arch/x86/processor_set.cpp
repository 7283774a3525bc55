#include "arch/x86/processor_set.hpp"

#include "cli/diagnostics.hpp"
#include "probe/binding.hpp"

namespace wafertop {

bool counts_reachable_processors(const topology_record& topo) {
  return !topo.processors.empty();
}

void report_unavailable_processors(const topology_record& topo) {
  const int32_t available = topo.logical_total;
  if (available <= 0 || !counts_reachable_processors(topo)) return;
  const int32_t online = online_processor_total();
  if (available >= online) return;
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
