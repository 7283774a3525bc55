/*
 * Runs the replay program on one recorded dump with many command lines and checks stdout, stderr
 * and exit status against the expected kind of outcome. Each table entry is appended to the dump
 * path, replayed in a process of its own, and judged by a switch on its outcome followed by checks
 * common to all. The expected help and version texts come from the program's own helpers, so
 * rewording them needs no change here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run.hpp"
#include "support/build_line.hpp"
#include "support/process.hpp"
#include "support/stream_capture.hpp"

// Command lines run end to end on a recorded AMD EPYC guest.
namespace wafertop {
namespace {

enum class outcome { help, version, debug, report, error };

const std::string VERSION_LINE = test::version_line();

// Captures print_help in this process. It is passed the path of the replay binary so that the text
// can equal, byte for byte, what that binary prints.
std::string help_text() {
  stream_capture capture;
  print_help(WAFERTOP_REPLAY_BIN);
  return capture.out();
}

// Returns the text between the first two newlines: "a\nb\nc" gives "b". Without a first newline
// the result is empty, and without a second it runs to the end.
std::string second_line(const std::string& text) {
  const std::size_t start = text.find('\n');
  if (start == std::string::npos) return "";
  const std::size_t end = text.find('\n', start + 1);
  return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

// A text shorter than the prefix is handled too: compare stops at its end and reports a
// difference.
bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The debug report: the version line, then the processor name, and no raw rows.
bool is_debug_report(const std::string& out) {
  // Plain version output has the same first line, so the processor name on the second is what
  // tells a debug report from it.
  return starts_with(out, VERSION_LINE) && second_line(out) == "AMD EPYC" &&
         out.find("0x00000000 0x00:") == std::string::npos;
}

// The err text leaves out the "[ERROR]: " tag and the newline, which the test adds. Its default
// lets other outcomes omit it.
struct command_case {
  std::vector<std::string> args;
  outcome want;
  std::string err = {};  // the error line, for outcome::error
};

// Order matters: -h before -V gives help and the reverse gives the version, and --debug before a
// bad style wins while the bad style first is an error. A color needs five groups of three values,
// 15 in all, so four groups report 12.
TEST(CommandLine, Outcomes) {
  const std::string dump = test::test_data("amd-epyc-milan-kvm-15vcpu.dump");
  const std::string help = help_text();
  const std::vector<command_case> cases = {
      {{}, outcome::report},
      {{"-h"}, outcome::help},
      {{"--help"}, outcome::help},
      {{"--version"}, outcome::version},
      {{"--vers"}, outcome::version},
      {{"-h", "-V"}, outcome::help},
      {{"-V", "-h"}, outcome::version},
      {{"-V", "foo"}, outcome::help},
      {{"--color", "intel", "--version"}, outcome::help},
      {{"--version", "--color", "intel"}, outcome::version},
      {{"-d"}, outcome::debug},
      {{"-d", "-v"}, outcome::debug},
      {{"-dv"}, outcome::debug},
      {{"-d", "-r", "-v"}, outcome::help},
      {{"-r", "-d"}, outcome::debug},
      {{"--debug", "--raw"}, outcome::debug},
      {{"--debug", "--style", "foo"}, outcome::debug},
      {{"--style", "foo", "--debug"}, outcome::error, "Invalid style 'foo'"},
      {{"--style", "Fancy"}, outcome::error, "Invalid style 'Fancy'"},
      {{"--style=fancy", "--style", "retro"},
       outcome::error,
       "Style option specified more than once"},
      {{"--color", "intel", "--color", "amd"},
       outcome::error,
       "Color option specified more than once"},
      {{"--color", "239,90,45:210,200,200:100,200,45:0,200,200"},
       outcome::error,
       "Expected to read 15 values for color but read 12"},
      {{"--color="}, outcome::error, "Expected to read 15 values for color but read -1"},
      {{"-c", "0,0,0:0,0,0:0,0,0:0,0,0:0,0,99999999999"},
       outcome::error,
       "Blue in color 5 is invalid: 99999999999; must be in range (0, 255)"},
      {{"foo"}, outcome::help},
      {{"-s"}, outcome::help},
      {{"--color"}, outcome::help},
      {{"-x"}, outcome::help},
      {{"--nosuch"}, outcome::help},
      {{"--logo"}, outcome::help},
      {{"--raw=yes"}, outcome::help},
      {{"--", "-d"}, outcome::help},
      {{"--st=retro"}, outcome::report},
      {{"-c", "amd", "-F", "-slegacy"}, outcome::report},
      {{"--logo-short", "--logo-long"}, outcome::report},
      {{"--logo-intel-new", "--logo-intel-old"}, outcome::report},
  };
  for (const command_case& tc : cases) {
    SCOPED_TRACE(::testing::PrintToString(tc.args));
    std::vector<std::string> args{dump};
    args.insert(args.end(), tc.args.begin(), tc.args.end());
    const test::process_result r = test::replay(args);
    switch (tc.want) {
      case outcome::help:
        EXPECT_EQ(r.out, help);
        break;
      case outcome::version:
        EXPECT_EQ(r.out, VERSION_LINE);
        break;
      case outcome::debug:
        EXPECT_TRUE(is_debug_report(r.out)) << r.out;
        break;
      case outcome::report:
        // A report is recognised only by not being help or version text; its content is not
        // compared here.
        EXPECT_FALSE(starts_with(r.out, "Usage: ")) << r.out;
        EXPECT_FALSE(starts_with(r.out, VERSION_LINE)) << r.out;
        break;
      case outcome::error:
        EXPECT_EQ(r.out, "");
        break;
    }
    // Help shown for a bad option still exits with 0; only the error outcomes give 1.
    EXPECT_EQ(r.status, tc.want == outcome::error ? 1 : 0);
    if (tc.want == outcome::debug || tc.want == outcome::report) {
      // Probing may report on the processor, but the verbose option never took
      // effect in these command lines.
      EXPECT_EQ(r.err.find("[WARNING]: "), std::string::npos) << r.err;
    } else {
      // Stderr has to match exactly, for instance "[ERROR]: Invalid style 'foo'" and a newline, or
      // be empty for help and version.
      EXPECT_EQ(r.err, tc.want == outcome::error ? "[ERROR]: " + tc.err + "\n" : "");
    }
  }
}

}  // namespace
}  // namespace wafertop
