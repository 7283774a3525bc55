#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/emulator.hpp"
#include "support/json.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

namespace wafertop::test {
namespace {

// The emulator's CPU models answer MIDR_EL1, the ID registers, the hwcaps and
// the vector lengths as the real cores do; /proc and /sys are this host's, so
// only the microarchitecture, the SIMD line and JSON are theirs.
struct emulated_core {
  const char* model;  // qemu-aarch64 -cpu
  const char* uarch;
  // A null here, or in midr, leaves that comparison out, as for max; uarch is compared for every
  // row and must not be null.
  const char* simd;
  const char* midr;
};

// clang-format off
constexpr emulated_core CORES[] = {
    {"cortex-a35",  "Cortex-A35",  "NEON",             "0x00000000411FD040"},
    {"cortex-a53",  "Cortex-A53",  "NEON",             "0x00000000410FD034"},
    {"cortex-a57",  "Cortex-A57",  "NEON",             "0x00000000411FD070"},
    {"cortex-a72",  "Cortex-A72",  "NEON",             "0x00000000410FD083"},
    {"cortex-a76",  "Cortex-A76",  "NEON",             "0x00000000414FD0B1"},
    {"neoverse-n1", "Neoverse-N1", "NEON",             "0x00000000414FD0C1"},
    {"a64fx",       "A64FX",       "NEON,SVE (512-bit)", "0x00000000461F0010"},
    {"max",         "Unknown",     nullptr,            nullptr},  // implementer 0: no error
};
// clang-format on

bool emulated_aarch64() {
  return under_emulator() && std::string(WAFERTOP_TARGET_ARCH) == "aarch64";
}

// This is a macro because GTEST_SKIP returns from the function it stands in: inside a helper
// function it would leave only the helper, and the test body would run on.
#define WAFERTOP_REQUIRE_EMULATED_AARCH64()                                                  \
  do {                                                                                       \
    if (!emulated_aarch64())                                                                 \
      GTEST_SKIP() << "needs the aarch64 build, whose tests run under qemu-aarch64 (preset " \
                      "aarch64)";                                                            \
  } while (false)

TEST(EmulatedCores, EachModelReadsAsItsCore) {
  WAFERTOP_REQUIRE_EMULATED_AARCH64();
  for (const emulated_core& c : CORES) {
    SCOPED_TRACE(c.model);
    const process_result report = on_model(c.model, {});
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.err, "");
    const auto lines = report_values(report.out);
    EXPECT_EQ(lines.at("Microarchitecture:"), c.uarch);
    if (c.simd != nullptr) {
      EXPECT_EQ(lines.at("SIMD:"), c.simd);
    }
    const process_result json = on_model(c.model, {"--json"});
    const json_value o = parse_json(json.out).value();
    EXPECT_EQ(o["architecture"].text, "aarch64");
    // A part the table lacks is null in JSON, as on x86.
    if (std::string_view(c.uarch) == "Unknown") {
      EXPECT_TRUE(o["microarchitecture"].is_null());
    } else {
      EXPECT_EQ(o["microarchitecture"].text, c.uarch);
    }
    if (c.midr != nullptr) {
      EXPECT_EQ(o["core_types"].items.at(0)["midr"].text, c.midr);
    }
    if (std::string(c.model) == "max") {
      EXPECT_EQ(o["vendor"].text, "Unknown");
    }
  }
}

TEST(EmulatedCores, VersionLineNamesTheBuild) {
  WAFERTOP_REQUIRE_EMULATED_AARCH64();
  EXPECT_EQ(on_model("neoverse-n1", {"--version"}).out, "wafertop v0.99 (Linux aarch64 build)\n");
}

// Each model's raw dump, replayed by this host's own (x86-64) replay tool,
// gives the report the model gave.
TEST(EmulatedCores, RawDumpReplaysOnTheHostBuild) {
  WAFERTOP_REQUIRE_EMULATED_AARCH64();
  if (!std::filesystem::exists(WAFERTOP_HOST_REPLAY_BIN))
    GTEST_SKIP() << "no host build of wafertop-replay at " WAFERTOP_HOST_REPLAY_BIN
                 << " (build the release preset first)";
  for (const emulated_core& c : CORES) {
    SCOPED_TRACE(c.model);
    const process_result raw = on_model(c.model, {"--raw"});
    ASSERT_EQ(raw.status, 0) << raw.err;
    expect_host_replay_like_model(c.model, raw.out);
  }
}

}  // namespace
}  // namespace wafertop::test
