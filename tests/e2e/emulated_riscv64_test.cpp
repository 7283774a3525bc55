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

// The emulator's RISC-V models give the auxiliary vector and the vlenb CSR of
// their extensions (it answers no riscv_hwprobe): each runs the host-register
// test of this program, which checks the answers against what the model sets.
struct emulated_model {
  const char* model;  // qemu-riscv64 -cpu
  const char* hwcap;  // AT_HWCAP
  const char* vlenb;  // "none" where the read faults
};

// clang-format off
constexpr emulated_model MODELS[] = {
    {"rv64",                                 "0x112D",   "none"},
    {"sifive-u54",                           "0x112D",   "none"},
    {"rv64,v=true,vext_spec=v1.0,vlen=128",  "0x20112D", "0x10"},
    {"rv64,v=true,vext_spec=v1.0,vlen=256",  "0x20112D", "0x20"},
    {"rv64,v=true,vext_spec=v1.0,vlen=1024", "0x20112D", "0x80"},
};
// clang-format on

bool emulated_riscv64() {
  return under_emulator() && std::string(WAFERTOP_TARGET_ARCH) == "riscv64";
}

TEST(EmulatedRiscv64, EachModelGivesItsHwcapAndVectorLength) {
  if (!emulated_riscv64())
    GTEST_SKIP() << "needs the riscv64 build, whose tests run under qemu-riscv64 (preset riscv64)";
  // The emulator shows this test program its own path as /proc/self/exe.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const emulated_model& m : MODELS) {
    SCOPED_TRACE(m.model);
    std::vector<std::string> argv = emulator_command();
    argv.insert(argv.begin() + 1, {"-cpu", m.model});
    argv.insert(argv.end(), {self, "--gtest_filter=HostRegisters.Riscv64AnswersThroughTheKernel"});
    const process_result r = run_process(argv, {std::string("WAFERTOP_EXPECT_HWCAP=") + m.hwcap,
                                                std::string("WAFERTOP_EXPECT_VLENB=") + m.vlenb});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

// What the program shows on each model: the ISA and SIMD lines follow the
// auxiliary vector and vlenb; with no RISC-V /proc/cpuinfo (the emulator
// shows this host's) and no riscv_hwprobe, nothing names the core.
struct emulated_report {
  const char* model;
  const char* isa;
  const char* simd;
  const char* vector_bits;  // JSON's, as written
};

// clang-format off
constexpr emulated_report REPORTS[] = {
    {"rv64",                                 "RV64GC",  "No",                 "null"},
    {"sifive-u54",                           "RV64GC",  "No",                 "null"},
    {"rv64,v=true,vext_spec=v1.0,vlen=128",  "RV64GCV", "RVV 1.0 (128-bit)",  "128"},
    {"rv64,v=true,vext_spec=v1.0,vlen=256",  "RV64GCV", "RVV 1.0 (256-bit)",  "256"},
    {"rv64,v=true,vext_spec=v1.0,vlen=512",  "RV64GCV", "RVV 1.0 (512-bit)",  "512"},
    {"rv64,v=true,vext_spec=v1.0,vlen=1024", "RV64GCV", "RVV 1.0 (1024-bit)", "1024"},
};
// clang-format on

// The values of this host's /proc/cpuinfo (its processor's name, maker and
// flags), which the emulated program reads as its own file.
std::vector<std::string> host_cpuinfo_values() {
  std::vector<std::string> values;
  for (const std::string& line : lines_of(read_file("/proc/cpuinfo"))) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, line.find('\t'));
    if (key == "vendor_id" || key == "model name" || key == "flags")
      values.push_back(line.substr(colon + 2));
  }
  return values;
}

#define WAFERTOP_REQUIRE_EMULATED_RISCV64()                                                  \
  do {                                                                                       \
    if (!emulated_riscv64())                                                                 \
      GTEST_SKIP() << "needs the riscv64 build, whose tests run under qemu-riscv64 (preset " \
                      "riscv64)";                                                            \
  } while (false)

TEST(EmulatedRiscv64, EachModelReadsAsItsAnswers) {
  WAFERTOP_REQUIRE_EMULATED_RISCV64();
  const std::vector<std::string> host = host_cpuinfo_values();
  EXPECT_FALSE(host.empty()) << "this host's /proc/cpuinfo names its processor";
  for (const emulated_report& m : REPORTS) {
    SCOPED_TRACE(m.model);
    const process_result report = on_model(m.model, {});
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.err, "");
    const auto lines = report_values(report.out);
    EXPECT_EQ(lines.at("Name:"), "Unknown");
    EXPECT_EQ(lines.at("Microarchitecture:"), "Unknown");
    EXPECT_EQ(lines.at("ISA:"), m.isa);
    EXPECT_EQ(lines.at("SIMD:"), m.simd);
    const process_result json = on_model(m.model, {"--json"});
    EXPECT_EQ(json.err, "");
    const json_value o = parse_json(json.out).value();
    EXPECT_EQ(o["architecture"].text, "riscv64");
    EXPECT_TRUE(o["vendor"].is_null());
    EXPECT_TRUE(o["microarchitecture"].is_null());
    std::string isa = m.isa;
    for (char& c : isa)
      c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    EXPECT_EQ(o["isa"].text, isa);
    EXPECT_TRUE(o["extensions"].items.empty());
    EXPECT_EQ(o["simd"].items.size(), std::string_view(m.vector_bits) == "null" ? 0u : 1u);
    EXPECT_EQ(o["vector_bits"].is_null() ? "null" : o["vector_bits"].text, m.vector_bits);
    ASSERT_EQ(o["core_types"].items.size(), 1u);
    EXPECT_TRUE(o["core_types"].items[0]["type"].is_null());
    const process_result debug = on_model(m.model, {"--debug"});
    EXPECT_EQ(debug.err, "");
    EXPECT_EQ(debug.out.find("- ISA:"), std::string::npos) << debug.out;
    for (const std::string& value : host)
      for (const std::string* out : {&report.out, &json.out, &debug.out})
        EXPECT_EQ(out->find(value), std::string::npos) << value;
  }
}

TEST(EmulatedRiscv64, VersionLineNamesTheBuild) {
  WAFERTOP_REQUIRE_EMULATED_RISCV64();
  EXPECT_EQ(on_model("rv64", {"--version"}).out, "wafertop v0.99 (Linux riscv64 build)\n");
}

// Each model's raw dump, replayed by this host's own (x86-64) replay tool,
// gives the report and the object the model gave.
TEST(EmulatedRiscv64, RawDumpReplaysOnTheHostBuild) {
  WAFERTOP_REQUIRE_EMULATED_RISCV64();
  if (!std::filesystem::exists(WAFERTOP_HOST_REPLAY_BIN))
    GTEST_SKIP() << "no host build of wafertop-replay at " WAFERTOP_HOST_REPLAY_BIN
                 << " (build the release preset first)";
  for (const emulated_report& m : REPORTS) {
    SCOPED_TRACE(m.model);
    const process_result raw = on_model(m.model, {"--raw"});
    ASSERT_EQ(raw.status, 0) << raw.err;
    EXPECT_NE(raw.out.find("\nsystem:\n  architecture: riscv64\n"), std::string::npos);
    expect_host_replay_like_model(m.model, raw.out);
  }
}

}  // namespace
}  // namespace wafertop::test
