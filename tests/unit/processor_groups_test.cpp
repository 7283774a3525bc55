/*
 * Runs a table of processor group layouts through number_processors and checks the online count,
 * the length of the reachable list and chosen places in it. Each row is expanded by groups_of into
 * one mask per group, and the list is expected group by group, lowest bit first. The rows show
 * that the primary affinity narrows the primary group alone, while the other groups keep their
 * whole active mask. A second pass checks order and membership over the full list, so a row names
 * just a few places.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/processor_groups.hpp"

namespace wafertop {
namespace {

constexpr uint64_t ALL = ~uint64_t{0};
constexpr uint64_t LOW_48 = (uint64_t{1} << 48) - 1;

// `count` groups in a row with the same active mask.
struct group_run {
  uint64_t mask = 0;
  // An entry with count 0 adds no group, so a row may fill fewer than three; {0, 1} is different,
  // as it adds one group with no active processor.
  std::size_t count = 0;
};

// A place of the numbered list: its index, and the group and bit expected there.
struct list_place {
  std::size_t index = 0;
  uint16_t group = 0;
  uint8_t bit = 0;
};

struct numbering_case {
  const char* name;
  std::array<group_run, 3> runs;
  uint16_t primary;
  uint64_t primary_affinity;
  int32_t online;
  // Active bits, less those of the primary group that its affinity leaves out: two groups of 0xff
  // with affinity 0x7 in group 0 give 3 + 8 = 11, while online stays 16.
  std::size_t reachable;
  std::array<list_place, 5> places;  // the unused ones are left at index 0
  // Needed because an unfilled place, {0, 0, 0}, reads just like a real expectation for the first
  // processor.
  std::size_t place_count;
};

constexpr numbering_case CASES[] = {
    {"one group of 8", {{{0xff, 1}}}, 0, 0xff, 8, 8, {{{0, 0, 0}, {7, 0, 7}}}, 2},
    {"two full groups of 64",
     {{{ALL, 2}}},
     0,
     ALL,
     128,
     128,
     {{{63, 0, 63}, {64, 1, 0}, {127, 1, 63}}},
     3},
    {"four groups of 48",
     {{{LOW_48, 4}}},
     0,
     LOW_48,
     192,
     192,
     {{{47, 0, 47}, {48, 1, 0}, {96, 2, 0}, {191, 3, 47}}},
     4},
    {"holes in the active mask",
     {{{0b1011'0101, 1}}},
     0,
     0xff,
     5,
     5,
     {{{0, 0, 0}, {1, 0, 2}, {2, 0, 4}, {3, 0, 5}, {4, 0, 7}}},
     5},
    {"64 full groups",
     {{{ALL, 64}}},
     0,
     ALL,
     4096,
     4096,
     {{{64 * 17 + 5, 17, 5}, {4095, 63, 63}}},
     2},
    {"an empty group between two",
     {{{0xf, 1}, {0, 1}, {0xf, 1}}},
     0,
     0xf,
     8,
     8,
     {{{3, 0, 3}, {4, 2, 0}, {7, 2, 3}}},
     3},
    {"the primary affinity leaves processors out",
     {{{0xff, 2}}},
     0,
     0x7,
     16,
     11,
     {{{2, 0, 2}, {3, 1, 0}, {10, 1, 7}}},
     3},
    {"a primary group other than the first",
     {{{0xff, 3}}},
     1,
     0b1100,
     24,
     18,
     {{{7, 0, 7}, {8, 1, 2}, {9, 1, 3}, {10, 2, 0}}},
     4},
    {"an affinity naming inactive processors", {{{0xf, 1}}}, 0, 0xf0f, 4, 4, {{{3, 0, 3}}}, 1},
    {"no affinity in the primary group",
     {{{0xff, 1}, {0x3, 1}}},
     0,
     0,
     10,
     2,
     {{{0, 1, 0}, {1, 1, 1}}},
     2},
    {"no groups", {}, 0, ALL, 0, 0, {}, 0},
};

processor_groups groups_of(const numbering_case& c) {
  processor_groups groups;
  for (const group_run& run : c.runs)
    groups.active.insert(groups.active.end(), run.count, run.mask);
  groups.primary = c.primary;
  groups.primary_affinity = c.primary_affinity;
  return groups;
}

TEST(ProcessorGroups, NumbersReachableProcessorsByGroupThenBit) {
  for (const numbering_case& c : CASES) {
    SCOPED_TRACE(c.name);
    const processor_groups groups = groups_of(c);
    const processor_numbering n = number_processors(groups);
    EXPECT_EQ(n.online, c.online);
    // Ends the test on a wrong length, since the indexes below could otherwise reach past the end
    // of the list.
    ASSERT_EQ(n.reachable.size(), c.reachable);
    for (std::size_t k = 0; k < c.place_count; ++k) {
      const list_place& place = c.places[k];
      EXPECT_EQ(n.reachable[place.index], (group_processor{place.group, place.bit}))
          << "processor " << place.index;
    }
    // Every processor listed is active, and none comes twice or out of order.
    for (std::size_t i = 0; i < n.reachable.size(); ++i) {
      const group_processor p = n.reachable[i];
      ASSERT_LT(p.group, groups.active.size());
      EXPECT_NE(groups.active[p.group] & (uint64_t{1} << p.bit), 0u) << "processor " << i;
      if (i > 0) {
        const group_processor q = n.reachable[i - 1];
        EXPECT_TRUE(q.group < p.group || (q.group == p.group && q.bit < p.bit))
            << "processor " << i;
      }
    }
  }
}

}  // namespace
}  // namespace wafertop
