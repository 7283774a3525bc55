#pragma once

#include <cstdint>

#include "arch/x86/cpu_record.hpp"

// The warning for a fact that a leaf above the processor's highest one would
// give (verbose mode only):
//   "Can't read <what> from cpuid<how> (needed [extended ]level is 0x%.8X,
//    max is 0x%.8X[ and topology_extensions=<flag>])<then>"
// The highest level is the standard or extended one of the record, after the
// range the needed leaf is in.
namespace wafertop {

struct missing_leaf {
  const char* what;                        // the fact, e.g. "cache information"
  uint32_t leaf;                           // the leaf it needs; 0x80000000 and up is extended
  const char* how = "";                    // the way of reading it, after "from cpuid"
  bool names_topology_extensions = false;  // AMD: the flag the leaf also needs
  const char* then = "";                   // what the program does instead
};

void report_missing_leaf(const cpu_record& cpu, const missing_leaf& missing);

}  // namespace wafertop
