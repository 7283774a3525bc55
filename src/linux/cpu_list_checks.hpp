#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/cpu_list.hpp"

// When a processor's own CPU list (its thread siblings, the processors one of
// its caches serves) can be believed. Firmware and kernels ship empty lists,
// lists of processors that do not exist and lists that leave out the very
// processor they describe; a list that counts for nothing is better than one
// that merges what is apart or multiplies what is one.
namespace wafertop {

// Processor `cpu`'s list holds `cpu` itself and names only online processors
// (any, where the online list is not known).
bool own_list_usable(const std::optional<cpu_ranges>& list, uint64_t cpu,
                     const std::optional<cpu_ranges>& online);

// For each processor, whether the processors its list names (among `cpus`,
// the numbers of the processors the lists belong to, one each, in the same
// order) all give the same list, itself included. Where any disagrees, none
// of them agrees.
std::vector<bool> lists_agree(std::span<const cpu_ranges> lists, std::span<const uint64_t> cpus);

}  // namespace wafertop
