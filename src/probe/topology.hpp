#pragma once

#include <optional>

#include "probe/cpu_record.hpp"

namespace wafertop {

// Sockets, cores, threads and SMT state; completes num_caches of `cach`.
// Nothing when the topology cannot be established (the reason is reported).
std::optional<topology_record> probe_topology(const cpu_record& cpu, cache_record& cach);

}  // namespace wafertop
