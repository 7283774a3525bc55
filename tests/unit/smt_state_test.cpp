#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.hpp"
#include "platform/smt_state.hpp"
#include "platform/table_platform.hpp"

namespace wafertop {
namespace {

TEST(SmtActiveFile, OnlyAZeroSaysOff) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"0\n", true},    {"0", true},     {"1\n", false},   {"1", false},
      {"", false},      {"\n", false},   {"00\n", false},  {" 0\n", false},
      {"0\n\n", false}, {"0 \n", false}, {"off\n", false}, {"10\n", false},
  };
  for (const auto& [contents, off] : cases)
    EXPECT_EQ(smt_active_file_says_off(contents), off) << "[" << contents << "]";
}

// The host platform answers what this machine's kernel says, and "not off"
// where the kernel has no such file.
TEST(SmtActiveFile, HostPlatformReadsTheKernelsFile) {
  std::ifstream file("/sys/devices/system/cpu/smt/active");
  const bool expected =
      file && smt_active_file_says_off(std::string(std::istreambuf_iterator<char>(file), {}));
  EXPECT_EQ(make_host_platform()->smt_switched_off(), expected);
}

TEST(SmtActiveFile, TablePlatformAnswersItsOption) {
  EXPECT_FALSE(table_platform({}).smt_switched_off());
  table_platform_options options;
  options.smt_off = true;
  EXPECT_TRUE(table_platform({}, options).smt_switched_off());
}

}  // namespace
}  // namespace wafertop
