#pragma once

#include <cstdint>
#include <vector>

// Windows puts the logical processors into groups of at most 64, each with a
// mask of its active processors (which may have holes). The numbering is kept
// apart from the system calls so that any arrangement of groups can be checked.
namespace wafertop {

struct group_processor {
  uint16_t group = 0;
  uint8_t bit = 0;  // 0..63 within the group's mask
  friend bool operator==(const group_processor&, const group_processor&) = default;
};

struct processor_groups {
  std::vector<uint64_t> active;   // the active mask of group g at index g
  uint16_t primary = 0;           // the group the process was started in
  uint64_t primary_affinity = 0;  // the processors of the primary group the process may use
};

struct processor_numbering {
  int32_t online = 0;  // active processors of every group
  // The processors the program counts and binds to, numbered 0..n-1 in order
  // of group, then bit: the active ones of the primary group that its affinity
  // allows, and every active one of the other groups, to which a thread may be
  // moved whatever the process's affinity.
  std::vector<group_processor> reachable;
};

processor_numbering number_processors(const processor_groups& groups);

}  // namespace wafertop
