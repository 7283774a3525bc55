#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/text.hpp"

namespace wafertop::test {
namespace {

const char* const PUBLIC_DUMPS[] = {
    "amd-athlon-64-x2-6400.dump",     "amd-epyc-milan-kvm-15vcpu.dump",
    "amd-ryzen-9-3900x.dump",         "intel-core-i7-8700k.dump",
    "intel-core2-extreme-x9650.dump", "intel-xeon-platinum-8180-2s.dump",
};

std::string save(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// The lines of a report without the hypervisor's name, which a raw dump does not
// carry (leaf 0x40000000 lies outside the dumped ranges).
std::string without_hypervisor_name(const std::string& text) {
  std::string kept;
  for (const std::string& line : lines_of(text)) {
    const auto at = line.find("Hypervisor:");
    kept += (at == std::string::npos ? line : line.substr(0, at)) + "\n";
  }
  return kept;
}

// Dumps with --raw, replays the dump, and expects the same report and debug
// report as the source gives.
void expect_round_trip(const std::vector<std::string>& source, const std::string& tag) {
  auto with = [&](const std::string& opt) {
    std::vector<std::string> argv = source;
    if (!opt.empty()) argv.push_back(opt);
    return run_process(argv, {}, {"POSIXLY_CORRECT", "NO_COLOR"});
  };
  const process_result raw = with("--raw");
  ASSERT_EQ(raw.status, 0) << tag << raw.err;
  const std::string dump = save("wafertop-roundtrip-" + tag + ".dump", raw.out);
  for (const std::string opt : {"", "--debug"}) {
    const process_result original = with(opt);
    std::vector<std::string> args{dump};
    if (!opt.empty()) args.push_back(opt);
    const process_result replayed = replay(args);
    EXPECT_EQ(original.status, 0) << tag << " " << opt;
    EXPECT_EQ(replayed.status, 0) << tag << " " << opt;
    EXPECT_EQ(without_hypervisor_name(replayed.out), without_hypervisor_name(original.out))
        << tag << " " << opt;
  }
  // The dump of the dump is the dump itself.
  EXPECT_EQ(replay({dump, "--raw"}).out, raw.out) << tag;
  std::remove(dump.c_str());
}

TEST(RawRoundTrip, EveryFixture) {
  int found = 0;
  for (const char* name : PUBLIC_DUMPS) {
    const std::string path = fixture(name);
    if (path.empty()) continue;
    ++found;
    expect_round_trip({WAFERTOP_REPLAY_BIN, path}, name);
  }
  if (found == 0) GTEST_SKIP() << "no fixtures in " WAFERTOP_FIXTURES_DIR;
}

TEST(RawRoundTrip, OurOwnDump) {
  expect_round_trip({WAFERTOP_REPLAY_BIN, test_data("amd-epyc-milan-kvm-15vcpu.dump")}, "own");
}

TEST(RawRoundTrip, ThisMachine) {
  expect_round_trip({WAFERTOP_BIN}, "host");
}

TEST(RawDumpTool, BindingRefusedCutsTheDumpAndFails) {
  // This guest has no SMT, so probing binds nowhere and the dump meets the refusal.
  const process_result r =
      replay({"--refuse-bind=2", test_data("amd-epyc-milan-kvm-15vcpu.dump"), "--raw"});
  EXPECT_EQ(r.status, 1);
  // (This processor's signature is missing from the tables, which is reported first.)
  const std::string error = "[ERROR]: Failed binding to CPU 2\n";
  ASSERT_GE(r.err.size(), error.size());
  EXPECT_EQ(r.err.substr(r.err.size() - error.size()), error);
  EXPECT_NE(r.out.find("CPU 1:\n"), std::string::npos);
  EXPECT_EQ(r.out.find("CPU 2:"), std::string::npos);
  EXPECT_EQ(r.out.rfind("wafertop v0.99 (Linux x86_64 build)\nAMD EPYC\n\n", 0), 0u);
}

}  // namespace
}  // namespace wafertop::test
