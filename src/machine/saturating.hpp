#pragma once

#include <cstdint>
#include <limits>

// Products and sums that stop at a ceiling instead of wrapping, for the
// estimates and totals made from untrusted counts.
namespace wafertop {

constexpr uint64_t saturating_mul(uint64_t a, uint64_t b,
                                  uint64_t ceiling = std::numeric_limits<uint64_t>::max()) {
  if (a != 0 && b > ceiling / a) return ceiling;
  return a * b > ceiling ? ceiling : a * b;
}

constexpr uint64_t saturating_add(uint64_t a, uint64_t b,
                                  uint64_t ceiling = std::numeric_limits<uint64_t>::max()) {
  if (a > ceiling || b > ceiling - a) return ceiling;
  return a + b;
}

}  // namespace wafertop
