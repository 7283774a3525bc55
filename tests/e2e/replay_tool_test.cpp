#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/process.hpp"

namespace wafertop::test {
namespace {

// One line on standard error, status 2, nothing on standard output.
void expect_replay_failure(const process_result& r) {
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("wafertop-replay: ", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

std::string write_temp(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << text;
  return path.string();
}

TEST(ReplayTool, UnreadableDump) {
  expect_replay_failure(replay({"/nonexistent/cpu.dump"}));
  expect_replay_failure(replay({std::filesystem::temp_directory_path().string()}));
}

TEST(ReplayTool, MalformedDump) {
  const std::string path = write_temp(
      "wafertop-malformed.dump", "CPU 0:\n  0x00000000 0x00: 0x0000000D 0x756E6547 0x6C65746E\n");
  expect_replay_failure(replay({path}));
  std::remove(path.c_str());
}

TEST(ReplayTool, BadReplayOptions) {
  const std::string dump = test_data("amd-epyc-milan-kvm-15vcpu.dump");
  expect_replay_failure(replay({"--columns=wide", dump}));
  expect_replay_failure(replay({"--nosuch", dump}));
  expect_replay_failure(replay({}));
}

TEST(ReplayTool, UnsupportedVendorEndsWithStatusOne) {
  WAFERTOP_REQUIRE_FIXTURE(dump, "zhaoxin-kaixian-kx-6640ma.dump");
  const process_result r = replay({dump});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "[ERROR]: Unknown CPU vendor: CentaurHauls\n");
}

TEST(ReplayTool, ProgramOptionsFollowTheDump) {
  const std::string dump = test_data("amd-epyc-milan-kvm-15vcpu.dump");
  const process_result r = replay({dump, "--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "wafertop v0.99 (Linux x86_64 build)\n");
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace wafertop::test
