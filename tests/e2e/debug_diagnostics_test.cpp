#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/build_line.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

// The debug report's diagnostics (x86): the hypervisor probe, the frequency
// probe of the starting processor (leaf 0x16, then the operating system's
// files of every processor) and the microarchitecture lookup run, in the
// report's order; no cache or topology probe and no binding.
namespace wafertop::test {
namespace {

const char* const UNKNOWN_UARCH =
    "[ERROR]: Unknown microarchitecture detected: M=0x0000000E EM=0x00000008 F=0x00000006 "
    "EF=0x00000000 S=0x00000008\n"
    "Please, create a new issue with this error message and the output of 'wafertop --debug' on "
    "https://wafertop.invalid/issues\n";
const char* const BASE_0_MHZ = "[WARNING]: Read base CPU frequency from CPUID and got 0 MHz\n";
const char* const MAX_0_MHZ = "[WARNING]: Read max CPU frequency from CPUID and got 0 MHz\n";
const char* const OS_SILENT = "[WARNING]: Can't read max frequency from the operating system\n";

// -v before --debug in each of its spellings: the warnings show.
const std::vector<std::vector<std::string>> VERBOSE_DEBUG = {
    {"-v", "--debug"}, {"-vd"}, {"--verb", "--debug"}};
// --debug alone, and -d -v, where the scanner consumes -v unprocessed: the
// warnings do not show, the error does.
const std::vector<std::vector<std::string>> QUIET_DEBUG = {{"--debug"}, {"-d", "-v"}};

struct debug_case {
  const char* dump;         // a dump_named() name
  std::string verbose;      // the whole stderr with -v before --debug
  std::string quiet;        // the whole stderr without it
  const char* replay = "";  // a replay option, or ""
};

process_result debug_run(const debug_case& c, const std::vector<std::string>& options,
                         const std::string& dump) {
  std::vector<std::string> args;
  if (*c.replay != '\0') args.emplace_back(c.replay);
  args.push_back(dump);
  args.insert(args.end(), options.begin(), options.end());
  return replay(args);
}

void expect_stderr(const debug_case& c) {
  SCOPED_TRACE(std::string(c.dump) + " " + c.replay);
  WAFERTOP_REQUIRE_DUMP(dump, c.dump);
  for (const auto* group : {&VERBOSE_DEBUG, &QUIET_DEBUG}) {
    for (const std::vector<std::string>& options : *group) {
      const process_result r = debug_run(c, options, dump);
      const std::string what = options.size() == 1 ? options[0] : options[0] + " " + options[1];
      EXPECT_EQ(r.err, group == &VERBOSE_DEBUG ? c.verbose : c.quiet) << what;
      EXPECT_EQ(r.status, 0) << what;
      EXPECT_EQ(r.out.rfind(version_line(), 0), 0u) << what << r.out;
    }
  }
}

// An unknown signature whose leaf 0x16 reads 0 MHz and whose operating system
// gives no maximum: the error first, as the report gives it, then the
// warnings of the starting processor's leaf, then the one of the system's files.
TEST(DebugDiagnostics, UnknownMicroarchitectureAndFrequencyWarnings) {
  const std::string all = std::string(UNKNOWN_UARCH) + BASE_0_MHZ + MAX_0_MHZ + OS_SILENT;
  expect_stderr({"data:intel-unknown-uarch.dump", all, UNKNOWN_UARCH});
}

// A refused binding, or a request to measure the clock, changes nothing: the
// debug report binds to no processor.
TEST(DebugDiagnostics, NoBinding) {
  const std::string all = std::string(UNKNOWN_UARCH) + BASE_0_MHZ + MAX_0_MHZ + OS_SILENT;
  for (const char* refused : {"--refuse-bind=0", "--refuse-bind=1"})
    expect_stderr({"data:intel-unknown-uarch.dump", all, UNKNOWN_UARCH, refused});
  WAFERTOP_REQUIRE_DUMP(dump, "data:intel-unknown-uarch.dump");
  const process_result measured = replay({"--refuse-bind=0", dump, "-v", "--measure-freq", "-d"});
  EXPECT_EQ(measured.status, 0);
  EXPECT_EQ(measured.err, all);
}

// A processor without leaf 0x16 whose operating system gives no maximum either.
TEST(DebugDiagnostics, NoFrequencyLeaf) {
  expect_stderr({"data:intel-pentium4-trace-cache.dump",
                 "[WARNING]: Can't read features information from cpuid (needed level is "
                 "0x00000007, max is 0x00000005)\n"
                 "[WARNING]: Can't read frequency information from cpuid (needed level is "
                 "0x00000016, max is 0x00000005)\n" +
                     std::string(OS_SILENT),
                 ""});
  // The operating system's files give a maximum: the leaf's warning alone.
  expect_stderr({"data:amd-epyc-milan-kvm-15vcpu-osfreq.dump",
                 "[WARNING]: Can't read frequency information from cpuid (needed level is "
                 "0x00000016, max is 0x00000010)\n",
                 ""});
}

// A recorded processor without leaf 0x16 (a shared fixture).
TEST(DebugDiagnostics, RecordedProcessorWithoutFrequencyLeaf) {
  WAFERTOP_REQUIRE_FIXTURE(dump, "intel-core2-extreme-x9650.dump");
  expect_stderr({"intel-core2-extreme-x9650.dump",
                 "[WARNING]: Can't read frequency information from cpuid (needed level is "
                 "0x00000016, max is 0x0000000A)\n" +
                     std::string(OS_SILENT),
                 ""});
}

// A hybrid part whose starting processor's leaf 0x16 reads a 0 MHz maximum.
TEST(DebugDiagnostics, ZeroMaximumOnTheStartingProcessor) {
  expect_stderr({"data:intel-hybrid-2p4e-measured.dump", std::string(MAX_0_MHZ) + OS_SILENT, ""});
}

// Nothing to say where leaf 0x16 gives the frequencies and the signature is
// known; a cache descriptor the report refuses does not stop the debug report,
// nor does a refused binding.
TEST(DebugDiagnostics, NothingToSay) {
  expect_stderr({"data:intel-2c-no-smt.dump", "", ""});
  expect_stderr({"data:intel-refused-cache.dump", "", ""});
  expect_stderr({"data:intel-refused-cache.dump", "", "", "--refuse-bind=0"});
}

// Whatever the dump, the debug report's diagnostics are some of the report's,
// in the report's order.
TEST(DebugDiagnostics, AreTheReportsInItsOrder) {
  std::size_t compared = 0;
  for (const char* dir : {WAFERTOP_TEST_DATA_DIR, WAFERTOP_FIXTURES_DIR}) {
    for (const std::filesystem::path& path : dumps_in(dir)) {
      const std::string dump = path.string();
      if (read_file(dump).find("\nsystem:") != std::string::npos) continue;  // not x86
      const process_result report = replay({"--columns=200", dump, "-v"});
      const process_result debug = replay({dump, "-v", "--debug"});
      if (report.status != 0) continue;  // a refused vendor or probe: the report stops early
      SCOPED_TRACE(path.filename().string());
      EXPECT_EQ(debug.status, 0);
      const std::vector<std::string> mine = lines_of(debug.err);
      const std::vector<std::string> theirs = lines_of(report.err);
      std::size_t at = 0;
      for (const std::string& line : theirs)
        if (at < mine.size() && line == mine[at]) ++at;
      EXPECT_EQ(at, mine.size()) << "debug:\n" << debug.err << "report:\n" << report.err;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0u);
}

}  // namespace
}  // namespace wafertop::test
