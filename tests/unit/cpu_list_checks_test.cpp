#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "linux/cpu_list_checks.hpp"

// When a processor's own CPU list (its thread siblings, a cache's processors)
// is believed.
namespace wafertop {
namespace {

cpu_ranges list(std::string_view text) {
  return cpu_ranges::parse(text).value();
}

TEST(CpuListChecks, WithinAndCountAmong) {
  EXPECT_TRUE(list("2-3").within(list("0-7")));
  EXPECT_TRUE(list("0-1,6").within(list("0-3,5-7")));
  EXPECT_FALSE(list("3-5").within(list("0-3,5-7")));  // 4 is not there
  EXPECT_FALSE(list("0-4294967295").within(list("0-19")));
  EXPECT_TRUE(list("").within(list("0")));
  const std::vector<uint64_t> cpus = {2, 3, 7, 100};
  EXPECT_EQ(list("0-3").count_among(cpus), 2u);
  EXPECT_EQ(list("0-4294967295").count_among(cpus), 4u);
  EXPECT_EQ(list("4-6,8-99").count_among(cpus), 0u);
}

TEST(CpuListChecks, OwnListUsable) {
  const std::optional<cpu_ranges> online = list("0-19");
  const struct {
    std::optional<std::string_view> text;  // nothing: absent or no CPU list
    uint64_t cpu;
    bool usable;
  } cases[] = {
      {"0-9", 3, true},    {"3", 3, true},        {std::nullopt, 3, false},   {"", 3, false},
      {"0,0,0", 3, false}, {"100-200", 3, false}, {"0-4294967295", 3, false}, {"0-19", 19, true},
      {"0-20", 19, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.value_or("(none)")));
    const std::optional<cpu_ranges> l = c.text ? cpu_ranges::parse(*c.text) : std::nullopt;
    EXPECT_EQ(own_list_usable(l, c.cpu, online), c.usable);
  }
  // Without an online list, any list that holds its processor.
  EXPECT_TRUE(own_list_usable(list("0-4294967295"), 3, std::nullopt));
}

TEST(CpuListChecks, ListsAgreeAmongTheProcessorsTheyName) {
  const struct {
    std::vector<std::string_view> lists;  // processor i's, for cpus 0..n-1
    std::vector<bool> agreed;
  } cases[] = {
      {{"0-1", "0-1", "2-3", "2-3"}, {true, true, true, true}},
      {{"0-1", "1", "2", "3"}, {false, true, true, true}},  // 1 says otherwise
      {{"0-3", "0-3", "0-3", "0-1"}, {false, false, false, false}},
      {{"1", "1"}, {false, true}},                   // 0's list leaves out 0
      {{"0-7", "0-7"}, {true, true}},                // 2-7 are not in the set
      {{"0-1", "0-1", "0-1"}, {true, true, false}},  // 2's list leaves out 2
  };
  for (const auto& c : cases) {
    std::vector<cpu_ranges> lists;
    std::vector<uint64_t> cpus;
    for (std::size_t i = 0; i < c.lists.size(); ++i) {
      lists.push_back(list(c.lists[i]));
      cpus.push_back(i);
    }
    EXPECT_EQ(lists_agree(lists, cpus), c.agreed) << ::testing::PrintToString(c.lists);
  }
}

}  // namespace
}  // namespace wafertop
