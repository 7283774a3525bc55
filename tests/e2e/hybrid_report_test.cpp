/*
 * Compares the text report of hybrid processors with a table of expected lines, then checks that
 * the order of the processors in the dump does not matter. For the second part it writes a
 * rearranged copy of the dump to a temporary file, replays that as text and as JSON, and compares
 * both with the output for the recorded order. The expected lines are therefore checked once per
 * dump, and the rearranged runs are held to the first run's output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/text.hpp"

// The report of recorded hybrid processors, line by line, and the same report
// when the program starts on another kind of core.
namespace wafertop::test {
namespace {

struct hybrid_report {
  const char* dump;                 // in the shared fixtures, or "data:" + a dump of tests/data
  // Each number is applied to the recorded dump on its own, so the moves do not add up. An empty
  // list would leave only the recorded order tested.
  std::vector<std::size_t> starts;  // blocks of other kinds of core
  // Keys are the labels with their colon. The whole map is compared, so a line that the report
  // gains or loses fails the test just as a changed value does.
  std::map<std::string, std::string> lines;
};

// Keeps failure messages to the dump's name; GoogleTest finds the overload through the namespace
// of the struct.
void PrintTo(const hybrid_report& r, std::ostream* os) {
  *os << r.dump;
}

class HybridReport : public testing::TestWithParam<hybrid_report> {};

TEST_P(HybridReport, EveryLineWhereverTheProgramStarts) {
  const hybrid_report& r = GetParam();
  WAFERTOP_REQUIRE_DUMP(path, std::string(r.dump));
  const process_result report = replay({path});
  // The first report is the reference for all later comparisons, so a failed run ends the test
  // here.
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report_values(report.out), r.lines);
  const std::string dump = read_file(path);
  for (const std::size_t start : r.starts) {
    SCOPED_TRACE("starting on block " + std::to_string(start));
    // The name holds both the start and the dump's file name, such as
    // wafertop-hybrid-16-intel-core-i9-12900k.dump, so that rows running in parallel processes do
    // not overwrite each other's copy.
    const auto moved =
        std::filesystem::temp_directory_path() / ("wafertop-hybrid-" + std::to_string(start) + "-" +
                                                  std::filesystem::path(path).filename().string());
    // The unnamed stream closes the file at the end of this statement, so the copy is complete
    // before the replay program reads it.
    std::ofstream(moved, std::ios::binary) << dump_starting_at(dump, start);
    const process_result again = replay({moved.string()});
    const process_result json = replay({moved.string(), "--json"});
    // Both replays have finished by now, and the checks below use only their captured results and
    // the original path.
    std::filesystem::remove(moved);
    EXPECT_EQ(again.status, 0);
    // The output is compared in full, beyond the labelled lines, so the core the program starts on
    // may not change even the spacing or the order of the sizes.
    EXPECT_EQ(again.out, report.out);
    EXPECT_EQ(again.err, report.err);
    EXPECT_EQ(json.out, replay({path, "--json"}).out);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dumps, HybridReport,
    testing::Values(hybrid_report{"data:intel-hybrid-4p-4lpe.dump",
                                  {4, 7},  // low-power E-cores
                                  {{"Name:", "Intel hybrid 4P+4LP-E"},
                                   {"Microarchitecture:", "Lunar Lake"},
                                   {"Technology:", "3nm"},
                                   {"Max Frequency:", "4.800 GHz"},
                                   // no E-cores beside the low-power ones
                                   {"Cores:", "8 cores (4P + 4LP-E)"},
                                   {"AVX:", "AVX,AVX2"},
                                   {"FMA:", "FMA3"},
                                   {"L1i Size:", "64KB (512KB Total)"},
                                   {"L1d Size:", "48KB + 32KB (320KB Total)"},
                                   {"L2 Size:", "2.5MB + 4MB (14MB Total)"},
                                   {"L3 Size:", "12MB"},
                                   // 4 x 4.8 GHz x 2 units x 2 (FMA) x 8 + 4 x 3.7 GHz x 2 x 2 x 8
                                   {"Peak Performance:", "1.09 TFLOP/s"}}},
                    hybrid_report{"data:intel-hybrid-2p4e.dump",
                                  {4, 7},  // E-cores
                                  {{"Name:", "Intel hybrid 2P+4E"},
                                   {"Microarchitecture:", "Alder Lake"},
                                   {"Technology:", "7nm"},
                                   {"Max Frequency:", "5.000 GHz"},
                                   {"Cores:", "6 cores (2P + 4E, 8 threads)"},
                                   {"AVX:", "AVX,AVX2"},
                                   {"FMA:", "FMA3"},
                                   {"L1i Size:", "32KB + 64KB (320KB Total)"},
                                   {"L1d Size:", "48KB + 32KB (224KB Total)"},
                                   {"L2 Size:", "1.25MB + 2MB (4.5MB Total)"},
                                   {"L3 Size:", "12MB"},
                                   // 2 x 5.0 GHz x 2 units x 2 (FMA) x 8 + 4 x 3.8 GHz x 1 x 2 x 8
                                   {"Peak Performance:", "563.20 GFLOP/s"}}},
                    hybrid_report{"intel-core-i9-12900k.dump",
                                  {16},  // an E-core
                                  {{"Name:", "Intel Core i9-12900K"},
                                   {"Microarchitecture:", "Alder Lake"},
                                   {"Technology:", "7nm"},
                                   {"Max Frequency:", "5.200 GHz"},
                                   {"Cores:", "16 cores (8P + 8E, 24 threads)"},
                                   {"AVX:", "AVX,AVX2"},
                                   {"FMA:", "FMA3"},
                                   {"L1i Size:", "32KB + 64KB (768KB Total)"},
                                   {"L1d Size:", "48KB + 32KB (640KB Total)"},
                                   {"L2 Size:", "1.25MB + 2MB (14MB Total)"},
                                   {"L3 Size:", "30MB"},
                                   {"Peak Performance:", "1.83 TFLOP/s"}}},
                    hybrid_report{"intel-core-ultra-7-155h.dump",
                                  {2, 20},  // an E-core, a low-power E-core (no L3 of its own)
                                  {{"Name:", "Intel Core Ultra 7 155H"},
                                   {"Microarchitecture:", "Meteor Lake"},
                                   {"Technology:", "4nm"},
                                   {"Max Frequency:", "4.800 GHz"},
                                   {"Cores:", "16 cores (6P + 8E + 2LP-E, 22 threads)"},
                                   {"AVX:", "AVX,AVX2"},
                                   {"FMA:", "FMA3"},
                                   {"L1i Size:", "64KB (1MB Total)"},
                                   {"L1d Size:", "48KB + 32KB (608KB Total)"},
                                   {"L2 Size:", "2MB (18MB Total)"},
                                   {"L3 Size:", "24MB"},
                                   {"Peak Performance:", "1.53 TFLOP/s"}}},
                    // No leaf 0x16: neither the frequency nor the peak is known.
                    hybrid_report{"amd-ryzen-ai-9-hx-370.dump",
                                  {8},  // a Zen 5c core
                                  {{"Name:", "AMD Ryzen AI 9 HX 370 w/ Radeon 890M "},
                                   {"Microarchitecture:", "Zen 5"},
                                   {"Technology:", "4nm"},
                                   {"Max Frequency:", "Unknown"},
                                   {"Cores:", "12 cores (4P + 8E, 24 threads)"},
                                   {"AVX:", "AVX,AVX2,AVX512"},
                                   {"FMA:", "FMA3"},
                                   {"L1i Size:", "32KB (384KB Total)"},
                                   {"L1d Size:", "48KB (576KB Total)"},
                                   {"L2 Size:", "1MB (12MB Total)"},
                                   {"L3 Size:", "16MB + 8MB (24MB Total)"},
                                   {"Peak Performance:", "Unknown"}}}));

}  // namespace
}  // namespace wafertop::test
