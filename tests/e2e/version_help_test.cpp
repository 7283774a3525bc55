/*
 * Pins the version line and the full help text of the program, run directly and under the replay
 * tool. Both outputs are compared byte for byte, so a change to an option's description must be
 * repeated in expected_help(). The examples are then read back out of the help that was really
 * printed, and each is run on a recorded dump to show that it is accepted and draws a coloured
 * report.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "build_config.hpp"
#include "support/build_line.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

namespace wafertop::test {
namespace {

// The program's name goes only into the usage line; the examples keep "./wafertop" whatever was
// run. Adjacent literals join without a break, so a line of output ends only where \n is written,
// and the blank before some of the newlines is part of the comparison.
std::string expected_help(const std::string& program) {
  return "Usage: " + program +
         " [OPTION]...\n"
         "Simple yet fancy CPU architecture fetching tool\n"
         "\n"
         "Options: \n"
         "  -c, --color           Set the color scheme (by default, wafertop uses the system "
         "color scheme)\n"
         "  -s, --style           Set the style of CPU art\n"
         "  -d, --debug           Prints CPU model and cpuid levels (debug purposes)\n"
         "      --logo-short      Shows the short version of the logo\n"
         "      --logo-long       Shows the long version of the logo\n"
         "  -v, --verbose         Prints extra information (if available) about how wafertop "
         "tried fetching information\n"
         "      --logo-intel-old  Show the old Intel logo\n"
         "      --logo-intel-new  Show the new Intel logo\n"
         "  -F, --full-cpu-name   Show the full CPU name (do not abbreviate it)\n"
         "  -r, --raw             Prints raw cpuid data\n"
         "      --json            Prints CPU information as a JSON object\n"
         "      --measure-freq    Measures the max frequency when neither the CPU nor the system "
         "reports it (about 0.2 s)\n"
         "  -h, --help            Prints this help and exit\n"
         "  -V, --version         Prints wafertop version and exit\n"
         "\n"
         "COLORS: \n"
         "  * \"intel\":     Use Intel default color scheme \n"
         "  * \"amd\":       Use AMD default color scheme \n"
         "  * \"ibm\":       Use IBM default color scheme \n"
         "  * \"arm\":       Use ARM default color scheme \n"
         "  * custom:      If color argument do not match \"intel\", \"amd\", \"ibm\" or \"arm\", "
         "a custom scheme can be specified.\n"
         "                 5 colors must be given in RGB with the format: R,G,B:R,G,B:...\n"
         "                 The first 3 colors are the CPU art colors and the next 2 colors are "
         "the text colors\n"
         "\n"
         "STYLES: \n"
         "  * \"fancy\":     Default style\n"
         "  * \"retro\":     Old wafertop style\n"
         "  * \"legacy\":    Fallback style for terminals that do not support colors\n"
         "\n"
         "EXAMPLES: \n"
         "  Run wafertop with Intel color scheme:\n"
         "    ./wafertop --color intel\n"
         "  Run wafertop with a custom color scheme:\n"
         "    ./wafertop --color 239,90,45:210,200,200:100,200,45:0,200,200:255,255,255\n"
         "\n"
         "BUGS: \n"
         "    Report bugs to " +
         std::string(build::ISSUE_URL) +
         "\n"
         "\n"
         "NOTE: \n"
         "    Peak performance information is NOT accurate. wafertop computes peak performance "
         "using the max\n"
         "    frequency. However, to properly compute peak performance, you need to know the "
         "frequency of the\n"
         "    CPU running AVX code, which is not fetched by wafertop since it depends on each "
         "specific CPU.\n"
         "    For peak performance measurement see: " +
         std::string(build::PEAK_TOOL_URL) + "\n";
}

// Computed during static initialisation, before any test runs, so version_line() must not depend
// on a namespace-scope object of another source file that may be initialised later.
const std::string VERSION_LINE = version_line();

TEST(VersionAndHelp, OnThisMachine) {
  for (const char* opt : {"--version", "-V"}) {
    const process_result r = run_process({WAFERTOP_BIN, opt});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, VERSION_LINE);
    EXPECT_EQ(r.err, "");
  }
  for (const char* opt : {"--help", "-h"}) {
    const process_result r = run_process({WAFERTOP_BIN, opt});
    EXPECT_EQ(r.status, 0);
    // The usage line names the program by the path it was started with.
    EXPECT_EQ(r.out, expected_help(WAFERTOP_BIN));
    EXPECT_EQ(r.err, "");
  }
}

TEST(VersionAndHelp, UnderReplay) {
  const std::string dump = test_data("amd-epyc-milan-kvm-15vcpu.dump");
  process_result r = replay({dump, "--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, VERSION_LINE);
  // Placed after the dump, --help reaches the replayed program, whose text starts with "Usage: ";
  // before the dump it would print the tool's own "usage: " text. The name shown is still that of
  // the replay binary, the process really running.
  r = replay({dump, "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, expected_help(WAFERTOP_REPLAY_BIN));
  EXPECT_EQ(r.err, "");
}

// The command lines the help text shows ("    ./wafertop ..."), as words after
// the program.
std::vector<std::vector<std::string>> example_command_lines(const std::string& help) {
  std::vector<std::vector<std::string>> lines;
  for (const std::string& line : lines_of(help)) {
    std::istringstream words(line);
    std::string word;
    // Extraction skips the indent and fails on a blank line, and the whole first word must match.
    // "Run wafertop with Intel color scheme:" is therefore passed over, while "./wafertop --color
    // intel" yields {"--color", "intel"}. Words are split at blanks with no regard for quotes, so
    // an example cannot hold a quoted argument with a blank in it.
    if (!(words >> word) || word != "./wafertop") continue;
    std::vector<std::string> args;
    while (words >> word)
      args.push_back(word);
    lines.push_back(args);
  }
  return lines;
}

// Whatever the help text suggests works: the report in the scheme's colours,
// status 0.
TEST(VersionAndHelp, EveryExampleRuns) {
  const std::string dump = test_data("amd-epyc-milan-kvm-15vcpu.dump");
  const std::vector<std::vector<std::string>> examples =
      example_command_lines(replay({dump, "--help"}).out);
  // Without this count, a help text with no recognised example would leave the loop empty and the
  // test would pass having run nothing. Adding an example to the help means raising the number.
  ASSERT_EQ(examples.size(), 2u);
  for (const std::vector<std::string>& example : examples) {
    // Adds the example's words to the message of a check that fails inside the loop.
    SCOPED_TRACE(::testing::PrintToString(example));
    // --vt is the tool's option and must precede the dump; the example's words follow it and so
    // reach the program. The first example becomes --vt, the dump, --color, intel.
    std::vector<std::string> args{"--vt", dump};
    args.insert(args.end(), example.begin(), example.end());
    const process_result r = replay(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Name:"), std::string::npos);
    // Bold, followed by the start of a 24-bit foreground colour. The search stops before the red,
    // green and blue values, so one check serves both the named scheme and the custom one.
    EXPECT_NE(r.out.find("\x1b[1m\x1b[38;2;"), std::string::npos);  // the scheme's own colours
  }
}

}  // namespace
}  // namespace wafertop::test
