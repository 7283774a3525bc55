/*
 * Checks the command line from the argument vector to what the program prints. scan_command_line
 * collects requests, parse_command_line settles them into one output mode with display and probe
 * options, and run_program acts on the result. Bad values for style or colour give no result and
 * an error line, while unknown options and stray words merely ask for help. The order of arguments
 * matters, because help, version and debug end the scan after one more element, and words left
 * over then turn the answer into help.
 */
#include "cli/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/option_tables.hpp"
#include "run.hpp"
#include "support/arg_vector.hpp"
#include "support/build_line.hpp"
#include "support/fake_machine.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

using test::arg_vector;

// Everything the accessors answer after a parse.
struct requests {
  // Everything is off by default, so a case names only the requests it expects and the comparison
  // also catches those it did not expect.
  bool help = false;
  bool version = false;
  bool verbose = false;
  bool debug = false;
  bool raw = false;
  bool full_name = false;
  bool logo_long = false;
  bool logo_short = false;
  bool intel_new = false;
  bool intel_old = false;
  art_style style = STYLE_UNSET;
  // Only whether a scheme was given; ColourSchemeReachesTheResult looks at the colours themselves.
  bool colors = false;
  bool json = false;
  friend bool operator==(const requests&, const requests&) = default;
  // GoogleTest finds this through argument-dependent lookup and uses it to print both sides of a
  // failed comparison.
  friend void PrintTo(const requests& r, std::ostream* os) {
    *os << "help=" << r.help << " version=" << r.version << " verbose=" << r.verbose
        << " debug=" << r.debug << " raw=" << r.raw << " full=" << r.full_name
        << " long=" << r.logo_long << " short=" << r.logo_short << " new=" << r.intel_new
        << " old=" << r.intel_old << " style=" << r.style << " colors=" << r.colors
        << " json=" << r.json;
  }
};

requests requests_of(const command_requests& o) {
  // Filled by position, so the order must follow the fields of requests. Two swapped flags would
  // still compile, as nearly all of them are bool.
  return {o.help_flag,
          o.version_flag,
          o.verbose_flag,
          o.debug_flag,
          o.raw_flag,
          o.full_cpu_name_flag,
          o.logo_long_flag,
          o.logo_short_flag,
          o.logo_intel_new_flag,
          o.logo_intel_old_flag,
          o.style,
          o.colors.has_value(),
          o.json_flag};
}

TEST(ParseCommandLine, Requests) {
  struct parse_case {
    std::vector<std::string> args;
    requests want;
  };
  // Long options may be cut to an unambiguous beginning, as in "--st" or "--j". A value given to
  // an option that takes none, as in "--raw=1", asks for help. A colour scheme and version
  // together do so too, but not in "--version --color intel", where the colour is consumed without
  // being acted upon.
  const std::vector<parse_case> cases = {
      {{}, {}},
      {{"--st=retro"}, {.style = STYLE_RETRO}},
      {{"-slegacy", "-F"}, {.full_name = true, .style = STYLE_LEGACY}},
      {{"--style", "fancy", "--full"}, {.full_name = true, .style = STYLE_FANCY}},
      {{"-v", "-r"}, {.verbose = true, .raw = true}},
      {{"--logo-long"}, {.logo_long = true}},
      {{"--json", "-F"}, {.full_name = true, .json = true}},
      {{"--j", "--raw"}, {.raw = true, .json = true}},
      {{"--json=yes"}, {.help = true}},
      {{"--logo-s"}, {.logo_short = true}},
      {{"--logo-intel-old"}, {.intel_old = true}},
      {{"--logo-intel-n"}, {.intel_new = true}},
      // Contradictory logo choices are both dropped; the other pair stays.
      {{"--logo-short", "--logo-long"}, {}},
      {{"--logo-intel-new", "--logo-intel-old", "--logo-short"}, {.logo_short = true}},
      {{"--logo-long", "--logo-intel-old", "--logo-short", "--logo-intel-new"}, {}},
      // After debug only one more element is consumed, and not acted upon.
      {{"-d", "-v"}, {.debug = true}},
      {{"-dv"}, {.debug = true}},
      {{"-d", "-r", "-v"}, {.help = true, .debug = true}},
      {{"--debug", "--style", "foo"}, {.debug = true}},
      {{"--version", "--color", "intel"}, {.version = true}},
      {{"--color", "intel", "--version"}, {.help = true, .version = true, .colors = true}},
      {{"-c", "amd", "-F"}, {.full_name = true, .colors = true}},
      {{"-V", "foo"}, {.help = true, .version = true}},
      {{"-h", "-x"}, {.help = true}},
      {{"-x", "-r"}, {.help = true}},
      {{"--raw=1"}, {.help = true}},
      {{"-r", "--", "-d"}, {.help = true, .raw = true}},
      {{"foo", "-F"}, {.help = true, .full_name = true}},
  };
  for (const parse_case& tc : cases) {
    SCOPED_TRACE(::testing::PrintToString(tc.args));
    arg_vector v(tc.args);
    stream_capture capture;
    // The cases run one after another in one process, so each scan must start from the first
    // argument whatever the one before it left unread.
    const std::optional<command_requests> parsed = scan_command_line(v.argc(), v.argv());
    // Help requests are results as well; an empty optional is kept for errors.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(requests_of(*parsed), tc.want);
    EXPECT_EQ(capture.err(), "");  // warnings are never shown while parsing
  }
}

// The output comes from the requests the scan leaves set, help first, then
// version, debug, raw and json; the report when none is.
TEST(ParseCommandLine, SelectsTheMode) {
  struct mode_case {
    std::vector<std::string> args;
    output_mode want;
  };
  // Modes are ranked and not taken in order of appearance: "--json --raw" and "-r --json" both
  // give raw. In "-d -r -v" the scan sets debug, consumes "-r" and stops; "-v" is left over, which
  // sets help, and help outranks debug.
  const std::vector<mode_case> cases = {
      {{}, MODE_REPORT},
      {{"-F", "--logo-long", "-s", "retro", "-v", "-c", "amd"}, MODE_REPORT},
      {{"-h"}, MODE_HELP},
      {{"--version"}, MODE_VERSION},
      {{"-d"}, MODE_DEBUG},
      {{"-r"}, MODE_RAW},
      {{"--json"}, MODE_JSON},
      // The scan stops after help, version or debug and the element after it.
      {{"-V", "-h"}, MODE_VERSION},
      {{"-h", "-V"}, MODE_HELP},
      {{"-d", "-r"}, MODE_DEBUG},
      {{"-d", "-r", "-v"}, MODE_HELP},
      {{"--debug", "--style", "foo"}, MODE_DEBUG},
      {{"--version", "--color", "intel"}, MODE_VERSION},
      {{"--color", "intel", "--version"}, MODE_HELP},
      // Flags that stay set together.
      {{"--json", "--raw"}, MODE_RAW},
      {{"-r", "--json"}, MODE_RAW},
      {{"--json", "-d"}, MODE_DEBUG},
      {{"-r", "-d"}, MODE_DEBUG},
      {{"-r", "-V"}, MODE_VERSION},
      {{"--json", "-h"}, MODE_HELP},
      // Words and options nobody takes ask for help.
      {{"-x", "-r"}, MODE_HELP},
      {{"--json=yes"}, MODE_HELP},
      {{"-r", "--", "-d"}, MODE_HELP},
      {{"foo", "-F"}, MODE_HELP},
  };
  for (const mode_case& tc : cases) {
    SCOPED_TRACE(::testing::PrintToString(tc.args));
    arg_vector v(tc.args);
    const std::optional<parsed_options> parsed = parse_command_line(v.argc(), v.argv());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->mode, tc.want);
  }
}

TEST(ParseCommandLine, SplitsDisplayAndProbeOptions) {
  // One of each logo pair is given, so neither pair is contradictory and both choices survive.
  arg_vector v({"-F", "--logo-short", "--logo-intel-new", "--style=retro", "-v", "-c", "amd"});
  const std::optional<parsed_options> parsed = parse_command_line(v.argc(), v.argv());
  ASSERT_TRUE(parsed.has_value());
  const display_options& display = parsed->display;
  EXPECT_EQ(display.style, STYLE_RETRO);
  EXPECT_TRUE(display.colors.has_value());
  EXPECT_TRUE(display.full_cpu_name);
  EXPECT_TRUE(display.logos.short_logo);
  EXPECT_FALSE(display.logos.long_logo);
  EXPECT_TRUE(display.logos.intel_new);
  EXPECT_FALSE(display.logos.intel_old);
  EXPECT_TRUE(parsed->probe.verbose);

  // The second parse follows one that set nearly everything, so it also shows that nothing is
  // carried over and that --json leaves the display options alone.
  arg_vector none({"--json"});
  const std::optional<parsed_options> plain = parse_command_line(none.argc(), none.argv());
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->display.style, STYLE_UNSET);
  EXPECT_FALSE(plain->display.colors.has_value());
  EXPECT_FALSE(plain->display.full_cpu_name);
  EXPECT_FALSE(plain->display.logos.long_logo || plain->display.logos.short_logo);
  EXPECT_FALSE(plain->probe.verbose);
}

TEST(ParseCommandLine, ColourSchemeReachesTheResult) {
  // Five colours of three components make the 15 values a scheme needs. The last one has index 4
  // and holds 12, 13 and 14, so this also shows that the order is kept.
  arg_vector v({"--color=0,1,2:3,4,5:6,7,8:9,10,11:12,13,14"});
  const std::optional<parsed_options> parsed = parse_command_line(v.argc(), v.argv());
  ASSERT_TRUE(parsed.has_value());
  ASSERT_TRUE(parsed->display.colors.has_value());
  EXPECT_EQ((*parsed->display.colors)[4], (rgb_color{12, 13, 14}));
}

TEST(ParseCommandLine, ErrorsGiveNoResult) {
  // An unknown style, a colour given twice, a style given twice in its short and long forms, and a
  // scheme of 3 values instead of 15.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--style", "foo"},
                                             {"-c", "intel", "-c", "amd"},
                                             {"-s", "retro", "--style=fancy"},
                                             {"--color", "1,2,3"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    arg_vector v(args);
    stream_capture capture;
    EXPECT_FALSE(parse_command_line(v.argc(), v.argv()).has_value());
    // The messages differ, so only the prefix is looked for. Verbose mode isn't switched on here:
    // errors don't depend on it.
    EXPECT_NE(capture.err().find("[ERROR]: "), std::string::npos);
  }
}

// The scanner's tables come from the option table: every option once, each
// returning its value, ':' after those that take one; --json has no short form.
TEST(ParseCommandLine, BuildsTheScannerTables) {
  // The logo options have no letter and use the characters 1 to 4, in the order of the table:
  // short 2, long 1, old 4, new 3. The literal is split before "F" because a hex escape takes
  // every hex digit that follows, and "\x03F" would be a single character.
  EXPECT_EQ(build_short_options(),
            "c:s:d\x02\x01v\x04\x03"
            "FrhV");
  std::vector<std::string> names;
  for (const option& o : long_options()) {
    // The entry without a name marks the end of the array and is no option; its place at the very
    // end is checked after the loop.
    if (o.name == nullptr) continue;
    names.emplace_back(o.name);
    // names.back() is the option just added, so this compares each entry with its own name.
    EXPECT_EQ(o.has_arg,
              names.back() == "color" || names.back() == "style" ? required_argument : no_argument);
    // With a null flag getopt_long returns the option's value; otherwise it would store the value
    // through the pointer and return 0.
    EXPECT_EQ(o.flag, nullptr);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"color", "style", "debug", "logo-short", "logo-long",
                                             "verbose", "logo-intel-old", "logo-intel-new",
                                             "full-cpu-name", "raw", "json", "measure-freq", "help",
                                             "version"}));
  // getopt_long finds the end of the array by this entry, so it has to come last.
  EXPECT_EQ(long_options().back().name, nullptr);
  // Comparing the two null tests with != demands exactly one of them: a row either sets a flag or
  // has a function that accepts its value, never both or neither.
  for (const option_row& row : option_table())
    EXPECT_TRUE((row.flag == nullptr) != (row.accept == nullptr)) << row.name;
}

// Answers that need no processor execute no CPUID at all.
TEST(RunProgram, AnswersBeforeAnyCpuid) {
  struct run_case {
    std::vector<std::string> args;
    int status;
    bool help;  // else the version line, or nothing on an error
    std::string out;
    std::string err;
  };
  const std::string version = test::version_line();
  // Help is a success even when an unknown option caused it, so "-x" ends with status 0 and an
  // empty error stream. Only a bad value gives status 1, and then standard output stays empty.
  const std::vector<run_case> cases = {
      {{"--version"}, 0, false, version, ""},
      {{"-V", "-h"}, 0, false, version, ""},
      {{"-h", "-V"}, 0, true, "", ""},
      {{"--color", "intel", "--version"}, 0, true, "", ""},
      {{"-x"}, 0, true, "", ""},
      {{"--style", "foo"}, 1, false, "", "[ERROR]: Invalid style 'foo'\n"},
      {{"-c", "1,2,3"}, 1, false, "", "[ERROR]: Expected to read 15 values for color but read 3\n"},
  };
  // Taken from print_help itself, so the test needs no copy of the text. The inner block ends this
  // capture before the cases open their own.
  std::string help_text;
  {
    stream_capture capture;
    print_help("wafertop");
    help_text = capture.out();
  }
  for (const run_case& tc : cases) {
    SCOPED_TRACE(::testing::PrintToString(tc.args));
    // Installed anew for each case, before the program runs, so that a CPUID query would reach
    // this machine and show in its count.
    const table_platform& machine =
        test::fake_machine().vendor(test::AMD, 0xD, 0x80000008).brand("AMD EPYC").install();
    arg_vector v(tc.args);
    stream_capture capture;
    EXPECT_EQ(run_program(v.argc(), v.argv()), tc.status);
    EXPECT_EQ(capture.out(), tc.help ? help_text : tc.out);
    EXPECT_EQ(capture.err(), tc.err);
    // Checked for the error cases too: they must end before the processor is looked at.
    EXPECT_EQ(machine.cpuid_count(), 0u);
  }
}

}  // namespace
}  // namespace wafertop
