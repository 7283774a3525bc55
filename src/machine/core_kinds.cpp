/*
 * Condenses the list of core kinds into one joined name and one maximum clock with its source.
 */
#include "machine/core_kinds.hpp"

#include <algorithm>

#include "cli/diagnostics.hpp"

namespace wafertop {

std::optional<std::string> kind_names(const std::vector<core_kind>& kinds) {
  const bool any_known = std::any_of(kinds.begin(), kinds.end(),
                                     [](const core_kind& k) { return k.type.has_value(); });
  // An empty list ends here too.
  if (!any_known) return std::nullopt;
  std::string text;
  for (const core_kind& k : kinds) {
    if (!text.empty()) text.append(" + ");
    text.append(k.type.value_or(STRING_UNKNOWN));
  }
  return text;
}

void take_highest_frequency(machine_facts& facts) {
  // The order is the preference: 3000 MHz from the system wins over 3500 measured. A maximum
  // already in the facts takes part: only a higher one replaces it, and the measured pass is then
  // not reached.
  for (const frequency_source source : {FREQUENCY_OS, FREQUENCY_MEASURED}) {
    for (const core_kind& k : facts.core_kinds) {
      if (k.max_frequency_source != source || !k.max_frequency_mhz) continue;
      if (!facts.max_frequency_mhz || *k.max_frequency_mhz > *facts.max_frequency_mhz) {
        facts.max_frequency_mhz = k.max_frequency_mhz;
        facts.max_frequency_source = source;
      }
    }
    if (facts.max_frequency_mhz) return;
  }
}

}  // namespace wafertop
