#include "cli/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/option_tables.hpp"
#include "cli/output.hpp"
#include "run.hpp"
#include "support/arg_vector.hpp"
#include "support/fake_machine.hpp"

namespace wafertop {
namespace {

using test::arg_vector;

// Everything the accessors answer after a parse.
struct requests {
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
  bool colors = false;
  friend bool operator==(const requests&, const requests&) = default;
  friend void PrintTo(const requests& r, std::ostream* os) {
    *os << "help=" << r.help << " version=" << r.version << " verbose=" << r.verbose
        << " debug=" << r.debug << " raw=" << r.raw << " full=" << r.full_name
        << " long=" << r.logo_long << " short=" << r.logo_short << " new=" << r.intel_new
        << " old=" << r.intel_old << " style=" << r.style << " colors=" << r.colors;
  }
};

requests current_requests() {
  return {help_requested(),
          version_requested(),
          verbose_requested(),
          debug_requested(),
          raw_requested(),
          full_cpu_name_requested(),
          logo_long_requested(),
          logo_short_requested(),
          logo_intel_new_requested(),
          logo_intel_old_requested(),
          get_style(),
          get_color_scheme().has_value()};
}

TEST(ParseCommandLine, Requests) {
  struct parse_case {
    std::vector<std::string> args;
    requests want;
  };
  const std::vector<parse_case> cases = {
      {{}, {}},
      {{"--st=retro"}, {.style = STYLE_RETRO}},
      {{"-slegacy", "-F"}, {.full_name = true, .style = STYLE_LEGACY}},
      {{"--style", "fancy", "--full"}, {.full_name = true, .style = STYLE_FANCY}},
      {{"-v", "-r"}, {.verbose = true, .raw = true}},
      {{"--logo-long"}, {.logo_long = true}},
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
    EXPECT_TRUE(parse_command_line(v.argc(), v.argv()));
    EXPECT_EQ(current_requests(), tc.want);
    EXPECT_EQ(capture.err(), "");  // warnings are never shown while parsing
  }
}

TEST(ParseCommandLine, ColourSchemeReachesTheAccessor) {
  arg_vector v({"--color=0,1,2:3,4,5:6,7,8:9,10,11:12,13,14"});
  ASSERT_TRUE(parse_command_line(v.argc(), v.argv()));
  ASSERT_TRUE(get_color_scheme().has_value());
  EXPECT_EQ((*get_color_scheme())[4], (rgb_color{12, 13, 14}));
  // The next parse starts from nothing.
  arg_vector empty({});
  ASSERT_TRUE(parse_command_line(empty.argc(), empty.argv()));
  EXPECT_FALSE(get_color_scheme().has_value());
}

TEST(ParseCommandLine, BuildsTheScannerTables) {
  EXPECT_EQ(build_short_options(),
            "s:c:hrF\x02\x01\x03\x04"
            "dvV");
  std::vector<std::string> names;
  for (const option& o : long_options)
    if (o.name != nullptr) names.emplace_back(o.name);
  EXPECT_EQ(names, (std::vector<std::string>{"style", "color", "help", "logo-intel-new",
                                             "logo-intel-old", "full-cpu-name", "raw", "logo-short",
                                             "logo-long", "debug", "verbose", "version"}));
  EXPECT_EQ(long_options.back().name, nullptr);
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
  const std::string version = "wafertop v0.99 (Linux x86_64 build)\n";
  const std::vector<run_case> cases = {
      {{"--version"}, 0, false, version, ""},
      {{"-V", "-h"}, 0, false, version, ""},
      {{"-h", "-V"}, 0, true, "", ""},
      {{"--color", "intel", "--version"}, 0, true, "", ""},
      {{"-x"}, 0, true, "", ""},
      {{"--style", "foo"}, 1, false, "", "[ERROR]: Invalid style 'foo'\n"},
      {{"-c", "1,2,3"}, 1, false, "", "[ERROR]: Expected to read 15 values for color but read 3\n"},
  };
  std::string help_text;
  {
    stream_capture capture;
    print_help("wafertop");
    help_text = capture.out();
  }
  for (const run_case& tc : cases) {
    SCOPED_TRACE(::testing::PrintToString(tc.args));
    const table_platform& machine =
        test::fake_machine().vendor(test::AMD, 0xD, 0x80000008).brand("AMD EPYC").install();
    arg_vector v(tc.args);
    stream_capture capture;
    EXPECT_EQ(run_program(v.argc(), v.argv()), tc.status);
    EXPECT_EQ(capture.out(), tc.help ? help_text : tc.out);
    EXPECT_EQ(capture.err(), tc.err);
    EXPECT_EQ(machine.cpuid_count(), 0u);
  }
}

}  // namespace
}  // namespace wafertop
