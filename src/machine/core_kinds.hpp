#pragma once

#include <optional>
#include <string>
#include <vector>

#include "machine/facts.hpp"

// What the kinds of core of a machine make of the report's shared facts, on
// the architectures that list every kind (AArch64, RISC-V).
namespace wafertop {

// The Microarchitecture text: each kind's name in their order, joined by
// " + " ("Cortex-X925 + Cortex-A725", "Cortex-X925 + Unknown"); nothing where
// no kind is known.
std::optional<std::string> kind_names(const std::vector<core_kind>& kinds);

// The highest maximum over the kinds, with its source: the system's where any
// kind has one, else a measured one.
void take_highest_frequency(machine_facts& facts);

}  // namespace wafertop
