#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "support/build_line.hpp"
#include "support/process.hpp"

namespace wafertop::test {
namespace {

// In this process's own file: the suites of several builds may run at once.
std::string save(const std::string& name, const std::string& text) {
  const auto path =
      std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

void expect_same_run(const process_result& replayed, const process_result& original,
                     const std::string& what) {
  EXPECT_EQ(replayed.status, original.status) << what;
  EXPECT_EQ(replayed.out, original.out) << what;
  EXPECT_EQ(replayed.err, original.err) << what;
}

// Dumps with --raw, replays the dump, and expects the same report and debug
// report as the source gives (also where they refuse it: a vendor the program
// does not support, descriptors the cache probe refuses), and the same dump
// again. A source whose dump fails (a refused binding) refuses the report the
// same way.
// `replay_options` come before the dump on the replay tool's command line;
// `program_options` are given to every run, the source's and the replays'.
void expect_round_trip(const std::vector<std::string>& source, const std::string& tag,
                       const std::vector<std::string>& replay_options = {},
                       const std::vector<std::string>& program_options = {}) {
  auto with = [&](const std::string& opt) {
    std::vector<std::string> argv = source;
    argv.insert(argv.end(), program_options.begin(), program_options.end());
    if (!opt.empty()) argv.push_back(opt);
    return run_process(argv, {}, {"POSIXLY_CORRECT", "NO_COLOR"});
  };
  const process_result raw = with("--raw");
  if (raw.status != 0) {
    const process_result report = with("");
    EXPECT_NE(report.status, 0) << tag << ": only the raw dump failed: " << raw.err;
    expect_same_run(raw, report, tag + " (refused)");
    return;
  }
  const std::string dump = save("wafertop-roundtrip-" + tag + ".dump", raw.out);
  for (const std::string opt : {"", "--debug", "--json", "--raw"}) {
    std::vector<std::string> args = replay_options;
    args.push_back(dump);
    args.insert(args.end(), program_options.begin(), program_options.end());
    if (!opt.empty()) args.push_back(opt);
    // The last one: the dump of the dump is the dump itself.
    expect_same_run(replay(args), opt == "--raw" ? raw : with(opt), tag + " " + opt);
  }
  std::remove(dump.c_str());
}

TEST(RawRoundTrip, EveryFixture) {
  const auto fixtures = dumps_in(WAFERTOP_FIXTURES_DIR);
  for (const auto& path : fixtures)
    expect_round_trip({WAFERTOP_REPLAY_BIN, path.string()}, path.stem().string());
  if (fixtures.empty())
    GTEST_SKIP() << "no recorded dumps in " WAFERTOP_FIXTURES_DIR << " (set WAFERTOP_FIXTURES_DIR)";
}

TEST(RawRoundTrip, OurOwnDumps) {
  const auto own = dumps_in(WAFERTOP_TEST_DATA_DIR);
  ASSERT_GE(own.size(), 2u);
  for (const auto& path : own)
    expect_round_trip({WAFERTOP_REPLAY_BIN, path.string()}, "own-" + path.stem().string());
}

TEST(RawRoundTrip, ThisMachine) {
  // Under a cpuset that leaves out online CPUs (a container, say), the
  // program says so; the replay is told the same number of online CPUs.
  // (An AArch64 dump carries its online list.)
  const std::unique_ptr<platform> host = make_host_platform();
  const int32_t online = host->online_processor_count();
  std::vector<std::string> replay_options;
  if (online > 0 && host->architecture() == machine_architecture::x86_64)
    replay_options.push_back("--online=" + std::to_string(online));
  expect_round_trip({WAFERTOP_BIN}, "host", replay_options);
}

// The clock lines of a dump come back in its dump: the operating system's
// maxima in every block, whatever leaf 0x16 says, and the measured clock with
// --measure-freq only, in the block of the processor measured.
TEST(RawRoundTrip, ClockLinesComeBack) {
  const struct {
    const char* dump;
    std::vector<std::string> options;
    std::vector<std::string> lines;  // in the dump of the dump
    std::size_t os_lines;
  } cases[] = {
      {"amd-epyc-milan-kvm-15vcpu-osfreq.dump", {}, {"  os max frequency: 3675000 kHz\n"}, 15},
      {"amd-epyc-milan-kvm-15vcpu-measured.dump",
       {"--measure-freq"},
       {"CPU 0:\n", "  measured frequency: 3622 MHz\nCPU 1:\n"},
       0},
      // One processor of each core type is measured: the first P-core and the
      // first E-core.
      {"intel-hybrid-2p4e-measured.dump",
       {"--measure-freq"},
       {"CPU 0:\n", "  measured frequency: 4010 MHz\nCPU 1:\n", "CPU 4:\n",
        "  measured frequency: 4050 MHz\nCPU 5:\n"},
       0},
      {"intel-hybrid-2p4e-osfreq.dump",
       {"-v"},
       {"  os max frequency: 5100000 kHz\nCPU 1:\n", "  os max frequency: 3900000 kHz\n"},
       8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dump);
    expect_round_trip({WAFERTOP_REPLAY_BIN, test_data(c.dump)}, "clock", {}, c.options);
    std::vector<std::string> args{test_data(c.dump)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("--raw");
    const std::string out = replay(args).out;
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      at = out.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << out;
    }
    std::size_t os_lines = 0;
    for (std::size_t i = out.find("  os max frequency: "); i != std::string::npos;
         i = out.find("  os max frequency: ", i + 1))
      ++os_lines;
    EXPECT_EQ(os_lines, c.os_lines);
  }
  // Without the option the measured line is ignored: nothing is measured.
  const process_result r = replay({test_data("amd-epyc-milan-kvm-15vcpu-measured.dump"), "--raw"});
  EXPECT_EQ(r.out.find("measured frequency"), std::string::npos);
}

// A leaf 0x16 maximum leaves the operating system's unread in the report, and
// the raw dump still records it.
TEST(RawRoundTrip, LeafMaximumStillRecordsTheSystems) {
  const std::string dump =
      replay({test_data("intel-hybrid-2p4e.dump"), "--raw"}).out + "  os max frequency: 1 kHz\n";
  const std::string path = save("wafertop-leaf-and-os.dump", dump);
  const process_result raw = replay({path, "--raw"});
  EXPECT_NE(raw.out.find("  os max frequency: 1 kHz\n"), std::string::npos);
  EXPECT_EQ(replay({path, "--json"}).out,
            replay({test_data("intel-hybrid-2p4e.dump"), "--json"}).out);
  std::remove(path.c_str());
}

// Two cores without SMT: leaf 0xB has an SMT level of one thread and a core
// level of two, and the dump keeps the core level, so the replayed dump still
// counts one package of two cores.
TEST(RawRoundTrip, TwoCoresWithoutSmtKeepTheirCoreLevel) {
  const std::string dump =
      save("wafertop-2c-no-smt.dump", replay({test_data("intel-2c-no-smt.dump"), "--raw"}).out);
  const process_result r = replay({dump, "--style=legacy"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Cores:             2 cores\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Sockets:"), std::string::npos) << r.out;
  std::remove(dump.c_str());
}

TEST(RawDumpTool, BindingRefusedCutsTheDumpAndFails) {
  // The dump runs no probe that binds, so its own walk meets the refusal.
  const process_result r =
      replay({"--refuse-bind=2", test_data("amd-epyc-milan-kvm-15vcpu.dump"), "--raw"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "[ERROR]: Failed binding to CPU 2\n");
  EXPECT_NE(r.out.find("CPU 1:\n"), std::string::npos);
  EXPECT_EQ(r.out.find("CPU 2:"), std::string::npos);
  EXPECT_EQ(r.out.rfind(version_line() + "AMD EPYC\n\n", 0), 0u);
}

// The dump needs only CPUID and the processors: whatever the vendor and
// whatever the probes would conclude, it is printed with status 0 and no
// error, verbose or not. The debug report needs a vendor the program knows and
// no cache or topology probe; the report and the JSON refuse as they do.
TEST(RawDumpTool, AlwaysWorks) {
  struct row {
    const char* dump;
    int blocks;
    const char* name;
    const char* refusal;  // what the report and the JSON say
    bool debug_works;
  };
  const row rows[] = {
      {"zhaoxin-kaixian-kx-6640ma.dump", 4, "ZHAOXIN KaiXian KX-6640MA@2.2+GHz",
       "[ERROR]: Unknown CPU vendor: CentaurHauls\n", false},
      {"data:intel-refused-cache.dump", 2, "Intel(R) Pentium(R) CPU G4400 @ 3.30GHz",
       "[ERROR]: Found data cache at level 2 (expected 1)\n", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.dump);
    WAFERTOP_REQUIRE_DUMP(dump, r.dump);
    for (const char* verbose : {"", "-v"}) {
      std::vector<std::string> args = {dump, "--raw"};
      if (*verbose != '\0') args.push_back(verbose);
      const process_result raw = replay(args);
      EXPECT_EQ(raw.status, 0) << verbose;
      EXPECT_EQ(raw.err, "") << verbose;
      EXPECT_EQ(raw.out.rfind(version_line() + r.name + "\n\n  CPUID leaf sub", 0), 0u) << raw.out;
      EXPECT_NE(raw.out.find("\nCPU " + std::to_string(r.blocks - 1) + ":\n"), std::string::npos);
      EXPECT_EQ(raw.out.find("\nCPU " + std::to_string(r.blocks) + ":\n"), std::string::npos);
    }
    const process_result debug = replay({dump, "--debug"});
    if (r.debug_works) {
      EXPECT_EQ(debug.status, 0);
      EXPECT_EQ(debug.err, "");
      EXPECT_NE(debug.out.find(std::string("\n") + r.name + "\n- Max standard level: "),
                std::string::npos)
          << debug.out;
    } else {
      EXPECT_EQ(debug.status, 1);
      EXPECT_EQ(debug.err, r.refusal);
      EXPECT_EQ(debug.out, "");
    }
    for (const char* output : {"--style=legacy", "--json"}) {
      const process_result refused = replay({dump, output});
      EXPECT_EQ(refused.status, 1) << output;
      EXPECT_EQ(refused.err.rfind(r.refusal, 0), 0u) << output << refused.err;
      EXPECT_EQ(refused.out, "") << output;
    }
    // A refused binding still fails the dump.
    const process_result cut = replay({"--refuse-bind=1", dump, "--raw"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, "[ERROR]: Failed binding to CPU 1\n");
  }
}

// The debug report runs no topology probe: a binding the system refuses, which
// ends the APIC walk of the report, does not touch it.
TEST(RawDumpTool, DebugReportBindsToNoProcessor) {
  const std::string dump = test_data("intel-2c-no-smt.dump");
  const process_result debug = replay({"--refuse-bind=0", dump, "--debug"});
  EXPECT_EQ(debug.status, 0);
  EXPECT_EQ(debug.err, "");
  EXPECT_EQ(debug.out, replay({dump, "--debug"}).out);
  const process_result report = replay({"--refuse-bind=0", dump});
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(report.err, "[ERROR]: Failed binding to CPU 0\n");
}

}  // namespace
}  // namespace wafertop::test
