#pragma once

#include <cstdint>

// Which subleaves of a leaf the raw dump holds. Each processor answers for
// itself, so the walks run on the processor being dumped; every walk reads at
// most MAX_SUBLEAVES subleaves (with the warning of bounded walks).
namespace wafertop {

// Bit i set: subleaf i of `leaf` belongs in the dump of the current processor.
// `at_least` subleaves 0 to at_least - 1 are held whatever the walk finds (the
// counts the probes found for leaves 4, 0xB and 0x8000001D).
uint64_t dump_subleaves(uint32_t leaf, uint32_t at_least);

}  // namespace wafertop
