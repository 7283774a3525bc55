#pragma once

#include <cstdint>

#include "arch/x86/cpuid.hpp"

// Walks over the subleaves of leaves 4, 0xB and 0x8000001D. A hypervisor can
// answer every subleaf with a valid-looking row (some ignore ECX altogether), so
// a walk reads a bounded number of them.
namespace wafertop {

inline constexpr uint32_t MAX_SUBLEAVES = 64;

enum class walk_step { next, end, fail };

// The verbose-mode warning for a walk cut short after MAX_SUBLEAVES.
void warn_subleaf_limit(uint32_t leaf);

// Executes `leaf` with ECX = 0, 1, 2, ... and hands (subleaf, registers) to
// `visit` until it answers `end` or `fail`, or MAX_SUBLEAVES rows were read (then
// the warning above). False when `visit` failed.
template <typename Visit>
bool walk_subleaves(uint32_t leaf, Visit&& visit) {
  for (uint32_t i = 0; i < MAX_SUBLEAVES; ++i) {
    switch (visit(i, cpuid_query(leaf, i))) {
      case walk_step::next:
        break;
      case walk_step::end:
        return true;
      case walk_step::fail:
        return false;
    }
  }
  warn_subleaf_limit(leaf);
  return true;
}

}  // namespace wafertop
