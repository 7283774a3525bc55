/*
 * Flattens the groups' active masks into one list, in which a processor's position is its number.
 */
#include "platform/processor_groups.hpp"

#include <bit>
#include <cstddef>

namespace wafertop {

processor_numbering number_processors(const processor_groups& groups) {
  processor_numbering numbering;
  // At most 65536 groups of 64: the count stays far below INT32_MAX.
  for (std::size_t g = 0; g < groups.active.size() && g <= UINT16_MAX; ++g) {
    const uint64_t active = groups.active[g];
    numbering.online += std::popcount(active);
    const uint64_t reachable = g == groups.primary ? active & groups.primary_affinity : active;
    // Each round clears the lowest set bit, so 0b1010 gives bits 1 and 3, and an empty mask adds
    // nothing.
    for (uint64_t rest = reachable; rest != 0; rest &= rest - 1)
      numbering.reachable.push_back(
          {static_cast<uint16_t>(g), static_cast<uint8_t>(std::countr_zero(rest))});
  }
  return numbering;
}

}  // namespace wafertop
