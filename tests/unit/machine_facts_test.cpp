// The parts of the machine's facts every architecture shares: the peak over
// the kinds of core, the grouping of caches, the kinds' names and clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "machine/cache_groups.hpp"
#include "machine/core_kinds.hpp"
#include "machine/peak.hpp"

namespace wafertop {
namespace {

// Checks three calculations on hand-built values, with no processor probed: summing a peak from
// units, grouping caches by size, and merging the names and clocks of core kinds. Each test builds
// plain records, passes them to one or two functions and compares the whole result. Two small
// helpers keep the tables short, and no state is shared, so the tests can run in any order.
core_kind kind_with(std::vector<peak_unit> units) {
  core_kind k;
  k.peak_units = std::move(units);
  return k;
}

// A unit adds count x MHz x FLOPs per cycle x 1,000,000, so {4, 1000, 16} gives 64,000,000,000.
// The scale applies to the sum and truncates: 1,000,000 x 6 / 7 is 857,142. One missing figure
// voids the whole peak, while a figure of zero is a real value. An overflowing sum must still be
// the maximum after scaling by 6/7.
TEST(PeakEstimate, SumsEveryUnitOfEveryKind) {
  constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
  const struct {
    const char* what;
    std::vector<core_kind> kinds;
    peak_scale scale;
    std::optional<int64_t> flops;
    bool estimated;
  } cases[] = {
      {"one kind", {kind_with({{4, 1000, 16, false}})}, {}, 64'000'000'000, false},
      {"two kinds, one estimated",
       {kind_with({{1, 4000, 32, false}}), kind_with({{4, 2000, 16, true}, {4, 1000, 16, true}})},
       {},
       128'000'000'000 + 192'000'000'000,
       true},
      {"six sevenths, truncated", {kind_with({{1, 1, 1, false}})}, {6, 7}, 857'142, false},
      {"a clock missing",
       {kind_with({{1, 1000, 8, false}, {1, std::nullopt, 8, false}})},
       {},
       std::nullopt,
       false},
      {"a FLOP figure missing",
       {kind_with({{1, 1000, std::nullopt, false}})},
       {},
       std::nullopt,
       false},
      {"no unit at all", {kind_with({})}, {}, std::nullopt, false},
      {"no kind", {}, {}, std::nullopt, false},
      {"saturates and stays so",
       {kind_with({{UINT64_MAX, UINT64_MAX, UINT64_MAX, false}})},
       {6, 7},
       MAX,
       false},
      {"a zero figure is a peak of zero", {kind_with({{8, 3000, 0, false}})}, {}, 0, false},
  };
  for (const auto& c : cases) {
    const peak_estimate e = estimate_peak(c.kinds, c.scale);
    EXPECT_EQ(e.flops, c.flops) << c.what;
    // Without an expected peak the flag is not compared. A peak of 0 still counts as present here.
    if (c.flops) {
      EXPECT_EQ(e.estimated, c.estimated) << c.what;
    }
  }
}

// Within a level, equal sharing values mark the same cache.
found_cache cache(std::size_t level, uint64_t bytes, uint64_t sharing,
                  std::array<uint64_t, 3> order) {
  return found_cache{level, bytes, sharing, order};
}

TEST(CacheGroups, EachSizeOnceWithItsDistinctCachesInTheRulesOrder) {
  const std::vector<found_cache> caches = {
      cache(2, 512 << 10, 1, {1, 0, 0}),  // a small core's L2, found first
      cache(2, 512 << 10, 1, {1, 1, 1}),  // the same cache again: counted once
      cache(2, 2 << 20, 2, {0, 2, 2}),    // a large core's L2
      cache(2, 512 << 10, 3, {0, 3, 3}),  // another 512 KiB one, on a large core
      cache(3, 8 << 20, 4, {0, 0, 0}),    // another level
      cache(2, 0, 5, {0, 0, 0}),          // no size: left out
  };
  // The order key decides, not the position in the vector: {0, 2, 2} puts 2 MiB ahead of 512 KiB,
  // whose lowest key is {0, 3, 3}. The 512 KiB count is 2, from sharing values 1 and 3.
  EXPECT_EQ(group_cache_sizes(caches, 2, size_order::first_found),
            (std::vector<cache_entry>{{2 << 20, 1}, {512 << 10, 2}}));
  EXPECT_EQ(group_cache_sizes(caches, 2, size_order::least),
            (std::vector<cache_entry>{{512 << 10, 2}, {2 << 20, 1}}));
  EXPECT_EQ(group_cache_sizes(caches, 3, size_order::least),
            (std::vector<cache_entry>{{8 << 20, 1}}));
  EXPECT_TRUE(group_cache_sizes(caches, 0, size_order::least).empty());
}

TEST(CoreKinds, NamesJoinedAndTheSystemsClockBeforeAMeasuredOne) {
  core_kind big, little, unknown;
  big.type = "Cortex-X925";
  little.type = "Cortex-A725";
  EXPECT_EQ(kind_names({big, little, unknown}), "Cortex-X925 + Cortex-A725 + Unknown");
  EXPECT_EQ(kind_names({}), std::nullopt);
  // Unknown stands in only beside a named kind.
  EXPECT_EQ(kind_names({unknown, unknown}), std::nullopt);

  machine_facts f;
  big.max_frequency_mhz = 3000;
  big.max_frequency_source = FREQUENCY_MEASURED;
  little.max_frequency_mhz = 2000;
  little.max_frequency_source = FREQUENCY_OS;
  f.core_kinds = {big, little, unknown};
  // The source outranks the number: 2000 MHz from the system beats a measured 3000.
  take_highest_frequency(f);
  EXPECT_EQ(f.max_frequency_mhz, 2000);
  EXPECT_EQ(f.max_frequency_source, FREQUENCY_OS);

  machine_facts measured;
  measured.core_kinds = {big, unknown};
  take_highest_frequency(measured);
  EXPECT_EQ(measured.max_frequency_mhz, 3000);
  EXPECT_EQ(measured.max_frequency_source, FREQUENCY_MEASURED);

  machine_facts none;
  none.core_kinds = {unknown};
  take_highest_frequency(none);
  EXPECT_EQ(none.max_frequency_mhz, std::nullopt);
  EXPECT_EQ(none.max_frequency_source, FREQUENCY_NONE);
}

}  // namespace
}  // namespace wafertop
