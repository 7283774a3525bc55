/*
 * Hands the record's usable total and the system's online total to the partial-set warning.
 */
#include "arch/x86/processor_set.hpp"

#include "machine/partial_set.hpp"
#include "probe/binding.hpp"

namespace wafertop {

bool counts_reachable_processors(const topology_record& topo) {
  return !topo.processors.empty();
}

void report_unavailable_processors(const topology_record& topo) {
  const int32_t available = topo.logical_total;
  // Without a positive total or any walk records, the online total is not even queried.
  if (available <= 0 || !counts_reachable_processors(topo)) return;
  report_partial_processor_set(available, online_processor_total());
}

}  // namespace wafertop
