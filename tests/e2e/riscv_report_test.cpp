/*
 * Replays riscv64 dumps and checks the text report, the JSON object, the debug and raw output and
 * the diagnostics. Two tests hand every listed dump to shared helpers, while the others state the
 * expected values here. PublishedFacts runs each dump twice, once for the report and once for
 * JSON, and turns both into text that can be compared with its table. The shared folder may be
 * absent: the tests that use it check what they can first and only then mark themselves skipped.
 * The remaining tests need only the dumps under tests/data/riscv64.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/arm_machine.hpp"
#include "support/goldens.hpp"
#include "support/json.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

// The riscv64 dumps of real machines (read in place from the shared folder)
// and of our own (tests/data/riscv64), replayed as a user runs them.
namespace wafertop::test {
namespace {

// The shared dumps come first, then our own. Nothing is sorted or dropped here, so a dump of the
// same name in both folders is listed twice.
std::vector<std::filesystem::path> riscv_dumps() {
  std::vector<std::filesystem::path> all = dumps_in(WAFERTOP_RISCV64_FIXTURES_DIR);
  for (const std::filesystem::path& p : dumps_in(WAFERTOP_TEST_DATA_DIR "/riscv64"))
    all.push_back(p);
  return all;
}

// GTEST_SKIP returns from this function only, not from the calling test, so callers put it last,
// after the dumps that are there have been checked. A failure recorded before the skip still makes
// the test fail.
void skip_without_fixtures() {
  if (!std::filesystem::is_directory(WAFERTOP_RISCV64_FIXTURES_DIR))
    GTEST_SKIP() << "no recorded dumps in " WAFERTOP_RISCV64_FIXTURES_DIR
                 << ": only those of tests/data/riscv64 were checked (set "
                    "WAFERTOP_RISCV64_FIXTURES_DIR)";
}

TEST(RiscvWholeReport, EveryDumpMatchesItsCheckedFile) {
  expect_whole_reports(riscv_dumps(), "riscv64");
  skip_without_fixtures();
}

TEST(RiscvRoundTrip, RawDumpReplaysAsTheDump) {
  expect_raw_round_trips(riscv_dumps());
  skip_without_fixtures();
}

// What each machine's sources publish (the fixtures) or what each of our
// dumps is made to show, in the report and in the object.
struct published_case {
  // A case lists only what it wants compared: labels and members left out are not looked at,
  // whereas types must name every kind of core.
  const char* dump;  // "rv:NAME" a shared fixture, else ours under tests/data/riscv64
  std::map<std::string, std::string> lines;    // report lines by label
  std::map<std::string, std::string> members;  // top-level JSON members, as written
  std::vector<std::string> types;              // "<type> <mvendorid> <marchid> <mimpid> <cores>"
};

std::string path_of(const std::string& name) {
  // Drops the three characters of the prefix, so "rv:riscv64-visionfive2.dump" asks for
  // "riscv64-visionfive2.dump". An empty result means that the shared dump is not there, which the
  // caller tests for.
  if (name.starts_with("rv:")) return riscv64_fixture(name.substr(3));
  return test_data("riscv64/" + name);
}

// Flattens a value to the short form used in the table: strings lose their quotes and array items
// are joined by commas without blanks, as in [zicntr,zicsr], with [] for an empty array. Items are
// taken by their text alone, so nested arrays are not written out.
std::string written(const json_value& v) {
  if (v.kind == json_value::ARRAY) {
    std::string text;
    for (const json_value& item : v.items)
      text += (text.empty() ? "" : ",") + item.text;
    return "[" + text + "]";
  }
  if (v.kind == json_value::BOOLEAN) return v.boolean ? "true" : "false";
  return v.is_null() ? "null" : v.text;
}

// The table ties the two outputs together: 204.80 GFLOP/s in the report is 204800000000 in the
// object. Totals follow from the core count, as 4 cores with 32KB each give 128KB.
TEST(RiscvFixtures, PublishedFacts) {
  // clang-format off
  const published_case cases[] = {
      {"rv:riscv64-visionfive2.dump",
       {{"Name:", "SiFive U74"}, {"Microarchitecture:", "SiFive U74"}, {"Technology:", "Unknown"},
        {"Cores:", "4 cores"}, {"ISA:", "RV64GC"}, {"SIMD:", "No"},
        {"L1i Size:", "32KB (128KB Total)"}, {"L1d Size:", "32KB (128KB Total)"},
        {"L2 Size:", "2MB"}},
       {{"vendor", "SiFive"}, {"isa", "rv64gc"}, {"simd", "[]"}, {"vector_bits", "null"}},
       {"SiFive U74 0x489 0x8000000000000007 0x4210427 4"}},
      {"rv:riscv64-bpi-f3-reconstructed.dump",
       {{"Name:", "SpacemiT X60"}, {"Max Frequency:", "1.600 GHz"}, {"Cores:", "8 cores"},
        {"ISA:", "RV64GCBV"}, {"SIMD:", "RVV 1.0 (256-bit)"}, {"L2 Size:", "512KB (1MB Total)"},
        {"Peak Performance:", "204.80 GFLOP/s"}},
       {{"vendor", "SpacemiT"}, {"isa", "rv64gcbv"}, {"simd", "[RVV]"}, {"vector_bits", "256"},
        {"peak_flops", "204800000000"}, {"peak_estimated", "true"}},
       {"SpacemiT X60 0x710 0x8000000058000001 0x1000000049772200 8"}},
      // The ids from riscv_hwprobe alone (this cpuinfo prints none), the chip
      // from the device tree.
      {"spacemit-k3-hwprobe.dump",
       {{"Name:", "SpacemiT K3"}, {"Microarchitecture:", "SpacemiT X100"},
        {"ISA:", "RV64GCBV"}, {"SIMD:", "RVV 1.0 (256-bit)"}, {"Peak Performance:", "Unknown"}},
       {{"vendor", "SpacemiT"}, {"isa", "rv64gcbv"}, {"vector_bits", "256"},
        {"extensions", "[zicbom,zicboz,zicntr,zicond,zicsr,zifencei,zihintpause,zihpm,zfh,zba,zbb,"
                       "zbs,zkt,zvfh]"}},
       {"SpacemiT X100 0x710 0x8000000058000002 0x33D8A600 4"}},
      // The vendor kernel's "v" is the C910's older vector: not V in the ISA
      // line, not an extension, and no vlenb.
      {"thead-th1520-licheepi-4a.dump",
       {{"Name:", "T-Head TH1520"}, {"Microarchitecture:", "T-Head C910"},
        {"Technology:", "Unknown"}, {"ISA:", "RV64GC"}, {"SIMD:", "XTheadVector (128-bit)"}},
       {{"vendor", "T-Head"}, {"isa", "rv64gc"}, {"simd", "[XTheadVector]"},
        {"vector_bits", "128"}, {"extensions", "[zicntr,zicsr,zifencei,zihpm]"}},
       {"T-Head C910 0x5B7 0x0 0x0 4"}},
      {"two-kinds.dump",
       {{"Name:", "SpacemiT X100"}, {"Microarchitecture:", "SpacemiT X100 + SpacemiT A100"},
        {"Cores:", "8 cores (4 X100 + 4 A100)"}, {"L2 Size:", "4MB + 1MB (5MB Total)"}},
       {{"microarchitecture", "SpacemiT X100 + SpacemiT A100"}, {"cores", "8"}},
       {"SpacemiT X100 0x710 0x8000000058000002 0x33D8A600 4",
        "SpacemiT A100 0x710 0x8000000041000002 0x0 4"}},
      {"unknown-sifive-core.dump",
       {{"Name:", "Unknown"}, {"Microarchitecture:", "Unknown"}, {"ISA:", "RV64GC"}},
       {{"vendor", "SiFive"}, {"microarchitecture", "null"}},
       {"null 0x489 0x8000000000000009 0x0 2"}},
  };
  // clang-format on
  std::string missing;
  for (const published_case& c : cases) {
    SCOPED_TRACE(c.dump);
    const std::string dump = path_of(c.dump);
    if (dump.empty()) {
      // A missing shared dump is noted and passed over, so the remaining cases still run and the
      // skip at the end can name all that were not found.
      missing += std::string(" ") + c.dump;
      continue;
    }
    const process_result report = replay({dump});
    ASSERT_EQ(report.status, 0) << report.err;
    const std::map<std::string, std::string> lines = report_values(report.out);
    // A label that is not in the report compares as "(none)", which gives a readable mismatch
    // where at() would throw.
    for (const auto& [label, value] : c.lines)
      EXPECT_EQ(lines.count(label) ? lines.at(label) : "(none)", value) << label;
    // These labels must not appear at all on this architecture, not even with an empty value.
    for (const char* gone : {"AVX:", "FMA:", "Hypervisor:"})
      EXPECT_EQ(lines.count(gone), 0u) << gone;
    const process_result json = replay({dump, "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const json_value o = parse_json(json.out).value();
    EXPECT_EQ(o["architecture"].text, "riscv64");
    // A missing member reads "absent" and a null one "null", so the two cannot be confused:
    // vector_bits on a core without vectors has to be present and null.
    for (const auto& [key, value] : c.members)
      EXPECT_EQ(o.find(key) ? written(o[key]) : "absent", value) << key;
    // Builds one string for each kind of core, for example "SiFive U74 0x489 0x8000000000000007
    // 0x4210427 4". An unknown core has a null type, which written() turns into the word null.
    std::vector<std::string> types;
    for (const json_value& t : o["core_types"].items)
      types.push_back(written(t["type"]) + " " + written(t["mvendorid"]) + " " +
                      written(t["marchid"]) + " " + written(t["mimpid"]) + " " + t["cores"].text);
    // Comparing whole vectors also checks the number of kinds and their order.
    EXPECT_EQ(types, c.types);
    // find() must give no member here; one that is present with the value null would fail.
    for (const char* gone : {"signature", "avx", "fma", "hypervisor", "sve_vector_bits"})
      EXPECT_EQ(o.find(gone), nullptr) << gone;
  }
  // Skips only after all cases have run, and mismatches found above still count as failures.
  if (!missing.empty())
    GTEST_SKIP() << "not found in " WAFERTOP_RISCV64_FIXTURES_DIR ":" << missing
                 << " (set WAFERTOP_RISCV64_FIXTURES_DIR)";
}

// An unknown core of a known maker is said once per run, on standard error,
// with the request for a new issue; the program still succeeds.
TEST(RiscvFixtures, UnknownCoreOfAKnownMakerIsReportedOnce) {
  const std::string error =
      "[ERROR]: Unknown RISC-V core detected: mvendorid 0x489, marchid 0x8000000000000009, "
      "mimpid 0x0\n";
  // The message must not depend on the output chosen, so the plain, JSON and debug runs are held
  // to the same expectations.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--json"}, {"--debug"}}) {
    std::vector<std::string> args{test_data("riscv64/unknown-sifive-core.dump")};
    args.insert(args.end(), options.begin(), options.end());
    const process_result r = replay(args);
    EXPECT_EQ(r.status, 0);
    // Fixes the first copy of the message at position 0, so the search from position 1 below can
    // find only a second one.
    ASSERT_TRUE(r.err.starts_with(error)) << r.err;
    EXPECT_EQ(r.err.find(error, 1), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Please, create a new issue"), std::string::npos) << r.err;
    // Two lines in all, the error and the request, so no other diagnostic can slip in.
    EXPECT_EQ(lines_of(r.err).size(), 2u) << r.err;
  }
  // Known cores say nothing.
  for (const char* known : {"two-kinds.dump", "thead-th1520-licheepi-4a.dump"})
    EXPECT_EQ(replay({test_data(std::string("riscv64/") + known)}).err, "") << known;
}

// The kinds of core stand largest first (cpu_capacity, then clock) whichever
// processor the program starts on; the debug report keeps the processors'
// order.
TEST(RiscvReport, KindsOfCoreLargestFirstWhateverTheFirstProcessor) {
  const std::string two_kinds = read_file(test_data("riscv64/two-kinds.dump"));
  // Processor 0 is an X100 and processor 4 an A100, as the ids expected from the debug report
  // show, so each kind gets to be the starting one.
  for (const std::size_t first : {0u, 4u}) {
    SCOPED_TRACE(first);
    const dump_file dump(dump_starting_at(two_kinds, first));
    const process_result report = replay({dump.path()});
    ASSERT_EQ(report.status, 0) << report.err;
    const std::map<std::string, std::string> lines = report_values(report.out);
    EXPECT_EQ(lines.at("Name:"), "SpacemiT X100");
    EXPECT_EQ(lines.at("Microarchitecture:"), "SpacemiT X100 + SpacemiT A100");
    EXPECT_EQ(lines.at("Cores:"), "8 cores (4 X100 + 4 A100)");
    // Each core has its own L1d: 4 x 64KB + 4 x 32KB = 384KB. The L2 total below is 4MB + 1MB =
    // 5MB, one cache for each kind and not one for each core.
    EXPECT_EQ(lines.at("L1d Size:"), "64KB + 32KB (384KB Total)");
    EXPECT_EQ(lines.at("L2 Size:"), "4MB + 1MB (5MB Total)");
    const json_value o = parse_json(replay({dump.path(), "--json"}).out).value();
    EXPECT_EQ(o["core_types"].items.at(0)["type"].text, "SpacemiT X100");
    const std::vector<std::string> debug = lines_of(replay({dump.path(), "--debug"}).out);
    ASSERT_GE(debug.size(), 3u);
    EXPECT_EQ(debug[1], "SpacemiT X100");
    // The name above stays the same for both starts, while these ids are those of the processor
    // that comes first in the dump.
    EXPECT_EQ(debug[2], first == 0
                            ? "- mvendorid: 0x710, marchid: 0x8000000058000002, mimpid: 0x33D8A600"
                            : "- mvendorid: 0x710, marchid: 0x8000000041000002, mimpid: 0x0");
    EXPECT_EQ(lines_of(replay({dump.path(), "--raw"}).out).at(1), "SpacemiT X100");
  }
}

}  // namespace
}  // namespace wafertop::test
