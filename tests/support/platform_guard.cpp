#include <gtest/gtest.h>

#include "platform/platform.hpp"

// Every test starts without a machine: one that forgets to install its fake
// platform dies at its first CPUID instead of reading the build machine's
// processor, even when the whole suite runs in one process.
namespace wafertop::test {
namespace {

class uninstall_after_each_test : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { install_platform(nullptr); }
};

const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new uninstall_after_each_test);
  return true;
}();

TEST(PlatformSeam, UsingTheMachineWithoutAPlatformEndsTheProcess) {
  EXPECT_DEATH(current_platform(), "no platform installed");
}

}  // namespace
}  // namespace wafertop::test
