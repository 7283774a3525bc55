#pragma once

#include <optional>

#include "arch/x86/cpu_record.hpp"

namespace wafertop {

// Sockets, cores, threads and SMT state, and the records of the walk over the
// processors where one visited them all; completes num_caches of `cach` from
// the starting processor's descriptors.
// Nothing when the topology cannot be established (the reason is reported):
// another vendor, a refused binding, or a leaf 0xB without an SMT level.
std::optional<topology_record> probe_topology(const cpu_record& cpu, cache_record& cach);

// AMD: num_caches of the four levels in the whole system (per package from
// leaf 0x8000001D or, on processors without it, guessed from the core count;
// times the packages). False after an internal
// error (the counts set so far stay).
bool share_caches_amd(const cpu_record& cpu, const topology_record& topo, cache_record& cach);

}  // namespace wafertop
