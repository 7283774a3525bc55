#pragma once

#include <cstdint>

// Which subleaves of a leaf the raw dump holds. Each processor answers for
// itself, so the walks run on the processor being dumped; every walk reads at
// most MAX_SUBLEAVES subleaves (with the warning of bounded walks).
namespace wafertop {

// Bit i set: subleaf i of `leaf` belongs in the dump of the current processor.
uint64_t dump_subleaves(uint32_t leaf);

}  // namespace wafertop
