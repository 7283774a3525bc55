#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// smt/active "0" is switched off unless smt/control says there are no sibling
// threads at all (a virtual machine of one-thread vCPUs says "notsupported").
TEST(SmtActiveFile, ControlFileTellsAbsentFromSwitchedOff) {
  using opt = std::optional<std::string_view>;
  const struct {
    opt active, control;
    bool off;
  } cases[] = {
      {"0\n", "off\n", true},           {"0\n", "forceoff\n", true},
      {"0\n", std::nullopt, true},  // no control file: smt/active decides
      {"0\n", "notsupported\n", false}, {"0\n", "notimplemented\n", false},
      {"0", "notsupported", false},     {"1\n", "on\n", false},
      {"1\n", "off\n", false},  // what smt/active says of the threads wins
      {std::nullopt, "off\n", false},   {std::nullopt, std::nullopt, false},
      {"0\n", "notsupported \n", true},  // not the kernel's word
  };
  for (const auto& c : cases)
    EXPECT_EQ(smt_files_say_switched_off(c.active, c.control), c.off)
        << c.active.value_or("(none)") << " / " << c.control.value_or("(none)");
}

std::optional<std::string> read_file_if_any(const char* path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The host platform answers what this machine's kernel says, and "not off"
// where the kernel has no such file.
TEST(SmtActiveFile, HostPlatformReadsTheKernelsFiles) {
  const std::optional<std::string> active = read_file_if_any("/sys/devices/system/cpu/smt/active");
  const std::optional<std::string> control =
      read_file_if_any("/sys/devices/system/cpu/smt/control");
  const bool expected = smt_files_say_switched_off(
      active ? std::optional<std::string_view>(*active) : std::nullopt,
      control ? std::optional<std::string_view>(*control) : std::nullopt);
  EXPECT_EQ(make_host_platform()->smt_switched_off(), expected);
}

TEST(SmtActiveFile, TablePlatformAnswersItsOption) {
  EXPECT_FALSE(table_platform(recorded_machine{}).smt_switched_off());
  table_platform_options options;
  options.smt_off = true;
  EXPECT_TRUE(table_platform(recorded_machine{}, options).smt_switched_off());
}

}  // namespace
}  // namespace wafertop
