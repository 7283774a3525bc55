#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/goldens.hpp"
#include "support/json.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

namespace wafertop::test {
namespace {

// The AArch64 dumps of real machines (read in place from the shared folder)
// and of our own (tests/data/aarch64).
std::vector<std::filesystem::path> arm_dumps() {
  std::vector<std::filesystem::path> all = dumps_in(WAFERTOP_AARCH64_FIXTURES_DIR);
  for (const std::filesystem::path& p : dumps_in(WAFERTOP_TEST_DATA_DIR "/aarch64"))
    all.push_back(p);
  return all;
}

// Each AArch64 dump's report, checked by eye and kept as
// tests/data/expected/aarch64/<dump>.txt (and .err where it writes any).
TEST(ArmWholeReport, EveryDumpMatchesItsCheckedFile) {
  const std::vector<std::filesystem::path> dumps = arm_dumps();
  if (dumps.empty()) GTEST_SKIP() << "no AArch64 dumps";
  expect_whole_reports(dumps, "aarch64");
  if (!std::filesystem::is_directory(WAFERTOP_AARCH64_FIXTURES_DIR))
    GTEST_SKIP() << "no recorded dumps in " WAFERTOP_AARCH64_FIXTURES_DIR
                 << ": only those of tests/data/aarch64 were compared (set "
                    "WAFERTOP_AARCH64_FIXTURES_DIR)";
}

// The facts the fixtures' sources publish, through the JSON object.
struct published_case {
  const char* dump;
  int64_t sockets;
  int64_t cores;
  int64_t threads;
  std::vector<std::string> types;  // "<microarchitecture> <cores>", largest first
  const char* uarch;
  std::map<std::string, std::string> lines;  // report lines by label
};

TEST(ArmFixtures, PublishedFacts) {
  // clang-format off
  const published_case cases[] = {
      {"aarch64-pixel-8.dump", 1, 9, 9, {"Cortex-X3 1", "Cortex-A715 4", "Cortex-A510 4"},
       "Cortex-X3 + Cortex-A715 + Cortex-A510",
       {{"Cores:", "9 cores (1 X3 + 4 A715 + 4 A510)"}, {"SIMD:", "NEON,SVE2"}}},
      {"aarch64-kunpeng-920-2s.dump", 2, 128, 128, {"TaiShan v110 128"}, "TaiShan v110",
       {{"Sockets:", "2"}, {"Cores:", "64 cores"}, {"Cores (Total):", "128 cores"},
        {"L1i Size:", "64KB (8MB Total)"}, {"L2 Size:", "512KB (64MB Total)"},
        {"L3 Size:", "32MB (128MB Total)"}, {"Max Frequency:", "Unknown"}}},
      {"aarch64-nvidia-gb10.dump", 1, 20, 20, {"Cortex-X925 10", "Cortex-A725 10"},
       "Cortex-X925 + Cortex-A725",
       {{"Max Frequency:", "3.900 GHz"}, {"L2 Size:", "2MB + 512KB (25MB Total)"},
        {"L3 Size:", "16MB + 8MB (24MB Total)"}, {"Peak Performance:", "2.32 TFLOP/s"}}},
      {"aarch64-neoverse-n2-regs.dump", 1, 4, 4, {"Neoverse-N2 4"}, "Neoverse-N2",
       {{"SIMD:", "NEON,SVE2"}}},
  };
  // clang-format on
  for (const published_case& c : cases) {
    SCOPED_TRACE(c.dump);
    WAFERTOP_REQUIRE_AARCH64_FIXTURE(dump, c.dump);
    const process_result json = replay({dump, "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const json_value o = parse_json(json.out).value();
    EXPECT_EQ(o["architecture"].text, "aarch64");
    EXPECT_EQ(o["sockets"].integer(), c.sockets);
    EXPECT_EQ(o["cores"].integer(), c.cores);
    EXPECT_EQ(o["threads"].integer(), c.threads);
    EXPECT_EQ(o["microarchitecture"].text, c.uarch);
    std::vector<std::string> types;
    for (const json_value& t : o["core_types"].items)
      types.push_back(t["type"].text + " " + t["cores"].text);
    EXPECT_EQ(types, c.types);
    for (const char* gone : {"signature", "avx", "fma", "hypervisor"})
      EXPECT_EQ(o.find(gone), nullptr) << gone;
    const std::map<std::string, std::string> lines = report_values(replay({dump}).out);
    for (const auto& [label, value] : c.lines)
      EXPECT_EQ(lines.count(label) ? lines.at(label) : "(none)", value) << label;
    EXPECT_EQ(lines.count("AVX:") + lines.count("FMA:") + lines.count("Hypervisor:"), 0u);
  }
}

// What the raw dump of a dump replays to is what the dump replays to, and
// the raw dump of a raw dump is that raw dump again.
TEST(ArmRoundTrip, RawDumpReplaysAsTheDump) {
  const std::vector<std::filesystem::path> dumps = arm_dumps();
  if (dumps.empty()) GTEST_SKIP() << "no AArch64 dumps";
  expect_raw_round_trips(dumps);
}

// A refused binding ends the raw dump, which binds to every processor.
TEST(ArmRoundTrip, RefusedBindingEndsTheRawDump) {
  WAFERTOP_REQUIRE_AARCH64_FIXTURE(dump, "aarch64-nvidia-gb10.dump");
  const process_result r = replay({"--refuse-bind=3", dump, "--raw"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "[ERROR]: Failed binding to CPU 3\n");
  // The report reads files only: it does not bind.
  EXPECT_EQ(replay({"--refuse-bind=3", dump}).status, 0);
}

}  // namespace
}  // namespace wafertop::test
