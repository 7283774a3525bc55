#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cpu_list.hpp"

// The one parser of the kernel's CPU lists (online, siblings, packages,
// clusters, shared caches, NUMA nodes).
namespace wafertop {
namespace {

using namespace std::string_view_literals;

constexpr std::optional<uint64_t> UNUSABLE = std::nullopt;

TEST(CpuList, ListsOfTheKernel) {
  const struct {
    std::string_view text;
    std::optional<uint64_t> count;      // nothing: unusable, no CPU list
    std::vector<uint64_t> in, out;      // in: the lowest first
    std::optional<int32_t> processors;  // as a processor count (the online list)
  } cases[] = {
      {"0", 1, {0}, {1}, 1},
      {"0-14\n", 15, {0, 14}, {15}, 15},
      {"0-3,8,10-11", 7, {0, 2, 8, 10, 11}, {4, 9, 12}, 7},
      {"0,2-5,7", 6, {0, 2, 5, 7}, {1, 6, 8}, 6},
      {"3-3,9-10\n", 3, {3, 9, 10}, {4, 8}, 3},
      {"10-11,0-1", 4, {0, 11}, {5}, 4},    // out of order
      {"0-5,3-7,7", 8, {0, 6, 7}, {8}, 8},  // overlaps merged, not counted twice
      {"0-3,4-7", 8, {0, 3, 4}, {8}, 8},
      // Blanks, newlines and NUL bytes around the list.
      {" 4-5\0\0"sv, 2, {4, 5}, {3, 6}, 2},
      {" 0-3\n", 4, {0}, {4}, 4},
      {"0-3 \n", 4, {0, 3}, {4}, 4},
      {"0-3\n\n", 4, {0, 3}, {4}, 4},
      // The empty set: a list of nothing, and no processor count.
      {"", 0, {}, {0}, std::nullopt},
      {"\n", 0, {}, {0}, std::nullopt},
      // CPU numbers up to 2^32 - 1; a count a processor count cannot hold.
      {"0-2147483646\n", 2147483647, {0, 2147483646}, {2147483647}, 2147483647},
      {"0-2147483647\n", uint64_t{1} << 31, {0, 2147483647}, {2147483648}, std::nullopt},
      {"0-4294967295", uint64_t{1} << 32, {0, 4294967295}, {4294967296}, std::nullopt},
      {"4294967295", 1, {4294967295}, {0}, 1},
      {"0-4294967296", UNUSABLE, {}, {}, std::nullopt},  // above any CPU number
      {"4294967296", UNUSABLE, {}, {}, std::nullopt},
      {"0-18446744073709551615", UNUSABLE, {}, {}, std::nullopt},
      {"0-99999999999999999999999", UNUSABLE, {}, {}, std::nullopt},
      // Malformed.
      {"5-3\n", UNUSABLE, {}, {}, std::nullopt},
      {"0-\n", UNUSABLE, {}, {}, std::nullopt},
      {"-3\n", UNUSABLE, {}, {}, std::nullopt},
      {"0,,1\n", UNUSABLE, {}, {}, std::nullopt},
      {"0,\n", UNUSABLE, {}, {}, std::nullopt},
      {",0", UNUSABLE, {}, {}, std::nullopt},
      {"0-1-2", UNUSABLE, {}, {}, std::nullopt},
      {"0-3\0 4"sv, UNUSABLE, {}, {}, std::nullopt},
      {"0 - 3", UNUSABLE, {}, {}, std::nullopt},
      {"0, 1", UNUSABLE, {}, {}, std::nullopt},
      {"+1\n", UNUSABLE, {}, {}, std::nullopt},
      {"cpu0\n", UNUSABLE, {}, {}, std::nullopt},
      {"ff", UNUSABLE, {}, {}, std::nullopt},
      {"0x3", UNUSABLE, {}, {}, std::nullopt},
      {"3-1,,x", UNUSABLE, {}, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE('"' + std::string(c.text) + '"');
    const std::optional<cpu_ranges> set = cpu_ranges::parse(c.text);
    ASSERT_EQ(set.has_value(), c.count.has_value());
    if (!set) continue;
    EXPECT_EQ(set->count(), *c.count);
    EXPECT_EQ(set->empty(), *c.count == 0);
    EXPECT_EQ(set->first(), c.in.empty() ? std::nullopt : std::optional(c.in.front()));
    for (const uint64_t cpu : c.in)
      EXPECT_TRUE(set->contains(cpu)) << cpu;
    for (const uint64_t cpu : c.out)
      EXPECT_FALSE(set->contains(cpu)) << cpu;
    EXPECT_EQ(processor_count_of(*set), c.processors);
  }
}

TEST(CpuList, TheSameSetHoweverWritten) {
  EXPECT_EQ(cpu_ranges::parse("0-3,4-7"), cpu_ranges::parse("0-7"));
  EXPECT_EQ(cpu_ranges::parse("7,0-6"), cpu_ranges::parse("0-7"));
  EXPECT_EQ(cpu_ranges::parse("0-5,2-3,6-7\n"), cpu_ranges::parse("0-7"));
  EXPECT_NE(cpu_ranges::parse("0-6"), cpu_ranges::parse("0-7"));
  EXPECT_EQ(cpu_ranges::parse("5"), cpu_ranges::single(5));
  EXPECT_NE(cpu_ranges::parse("4-5"), cpu_ranges::single(5));
}

}  // namespace
}  // namespace wafertop
