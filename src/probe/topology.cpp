/*
 * Answers a record whose logical total comes from logical_processor_total() and whose other
 * assigned fields are 1, whatever the arguments hold.
 */
#include "probe/topology.hpp"

#include "probe/binding.hpp"

// PLACEHOLDER until topology detection lands.
namespace wafertop {
std::optional<topology_record> probe_topology(const cpu_record&, cache_record&) {
  topology_record t;
  t.logical_total = logical_processor_total();
  t.physical_cores = t.logical_cores = t.sockets = t.smt_supported = t.smt_available = 1;
  return t;
}
}  // namespace wafertop
