#pragma once

#include <optional>
#include <vector>

#include "arch/aarch64/arm_record.hpp"
#include "linux/linux_system.hpp"

// Which of the kernel's CPU lists an AArch64 machine's cores and caches are
// counted by. A list that cannot be right counts for nothing: a processor
// whose thread siblings are not believed is a core of its own, as where the
// file is absent; a level of cache with a list not believed has no count.
namespace wafertop {

// Processor p's thread_siblings_list is kept where it holds p, names only
// online processors, lies within p's package_cpus_list (where it has one),
// and every processor of the process's set that it names gives the same list
// and has the same MIDR_EL1; otherwise it is dropped.
void keep_believable_siblings(std::vector<arm_processor>& processors,
                              const std::optional<cpu_ranges>& online);

// For each processor of the system, for each of its cache indexes: whether
// the index's shared_cpu_list holds the processor, names only online ones, and
// is given alike by every processor of the set it names that has a cache of
// that level and type.
std::vector<std::vector<bool>> countable_cache_lists(const linux_system& sys);

}  // namespace wafertop
