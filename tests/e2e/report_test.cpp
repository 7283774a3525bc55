#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "report/logo.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

namespace wafertop::test {
namespace {

// A terminal that shows colours, whatever the environment the tests run in.
const std::vector<std::string> COLOUR_TERMINAL{"TERM=xterm-256color"};

// Reports of the recorded processors, checked by eye and kept in
// tests/data/expected. To remake one after a deliberate change:
//   wafertop-replay ARGS... > tests/data/expected/FILE
struct whole_report_case {
  const char* name;
  const char* dump;                 // in the shared fixtures, or "data:" + a dump of tests/data
  std::vector<std::string> before;  // replay options
  std::vector<std::string> after;   // program options
};

void PrintTo(const whole_report_case& c, std::ostream* os) {
  *os << c.name;
}

class WholeReport : public testing::TestWithParam<whole_report_case> {};

TEST_P(WholeReport, MatchesTheCheckedFile) {
  const whole_report_case& c = GetParam();
  const std::string dump_name = c.dump;
  std::string dump;
  if (dump_name.rfind("data:", 0) == 0) {
    dump = test_data(dump_name.substr(5));
  } else {
    WAFERTOP_REQUIRE_FIXTURE(shared, dump_name);
    dump = shared;
  }
  std::vector<std::string> args = c.before;
  args.push_back(dump);
  args.insert(args.end(), c.after.begin(), c.after.end());
  const process_result r = replay(args, COLOUR_TERMINAL);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string expected = test_data(std::string("expected/") + c.name + ".txt");
  ASSERT_TRUE(std::filesystem::exists(expected)) << expected;
  EXPECT_EQ(r.out, read_file(expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    RecordedProcessors, WholeReport,
    testing::Values(
        whole_report_case{"i7_8700k_fancy_200",      "intel-core-i7-8700k.dump",          {"--columns=200", "--vt"}, {}},
        whole_report_case{"ryzen_3900x_fancy_90",    "amd-ryzen-9-3900x.dump",            {"--columns=90", "--vt"},  {}},
        whole_report_case{"xeon_8180_2s_redirected", "intel-xeon-platinum-8180-2s.dump",  {},                        {}},
        whole_report_case{"epyc_kvm_retro_120",      "data:amd-epyc-milan-kvm-15vcpu.dump", {"--columns=120", "--vt"}, {"--style", "retro"}},
        whole_report_case{"core2_legacy_new_logo_70", "intel-core2-extreme-x9650.dump",   {"--columns=70", "--vt"},  {"--style=legacy", "--logo-intel-new"}},
        whole_report_case{"athlon_scheme_150",       "amd-athlon-64-x2-6400.dump",        {"--columns=150", "--vt"}, {"--color", "239,90,45:210,200,200:100,200,45:0,200,200:250,250,0"}}),
    [](const testing::TestParamInfo<whole_report_case>& param_info) {
      return std::string(param_info.param.name);
    });
// clang-format on

// Our own dump, so these run without the shared fixtures.
std::string epyc() {
  return test_data("amd-epyc-milan-kvm-15vcpu.dump");
}

struct environment_case {
  const char* what;
  std::vector<std::string> env;
  std::vector<std::string> options;
  bool coloured;
};

TEST(ReportStyle, EnvironmentAndStyleOption) {
  // clang-format off
  const environment_case cases[] = {
      {"colour terminal",           {"TERM=xterm-256color"},             {},                    true},
      {"NO_COLOR set",              {"TERM=xterm-256color", "NO_COLOR=1"}, {},                  false},
      {"NO_COLOR empty",            {"TERM=xterm-256color", "NO_COLOR="},  {},                  true},
      {"TERM=dumb",                 {"TERM=dumb"},                       {},                    false},
      {"--style wins over NO_COLOR", {"TERM=dumb", "NO_COLOR=yes"},      {"--style", "fancy"},  true},
      {"--style retro, TERM=dumb",  {"TERM=dumb"},                       {"--style=retro"},     true},
      {"--color with legacy",       {"TERM=xterm-256color"},             {"-s", "legacy", "-c", "amd"}, false},
  };
  // clang-format on
  for (const environment_case& c : cases) {
    std::vector<std::string> args{"--columns=150", "--vt", epyc()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const process_result r = replay(args, c.env);
    EXPECT_EQ(r.status, 0) << c.what << r.err;
    EXPECT_EQ(r.out.find('\x1b') != std::string::npos, c.coloured) << c.what;
  }
}

// The art of a catalogue entry, row by row, as the legacy style prints it.
std::vector<std::string> legacy_rows(logo_id id) {
  const logo_record& logo = catalogue_logo(id);
  std::string visible;
  for (std::size_t p = 0; p < logo.art.size(); ++p) {
    if (logo.art[p] == '$') {
      p += 2;
      continue;
    }
    visible += logo.art[p];
  }
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < visible.size(); at += static_cast<std::size_t>(logo.width))
    rows.push_back(visible.substr(at, static_cast<std::size_t>(logo.width)));
  return rows;
}

// True when consecutive lines of the report begin with the logo's rows.
bool shows_logo(const std::string& out, logo_id id) {
  const std::vector<std::string> rows = legacy_rows(id);
  const std::vector<std::string> lines = lines_of(out);
  for (std::size_t first = 0; first + rows.size() <= lines.size(); ++first) {
    std::size_t r = 0;
    while (r < rows.size() && lines[first + r].rfind(rows[r], 0) == 0)
      ++r;
    if (r == rows.size()) return true;
  }
  return false;
}

struct logo_option_case {
  const char* what;
  const char* dump;
  std::vector<std::string> args;
  logo_id expected;
};

TEST(ReportLogo, LogoOptionsOnTheCommandLine) {
  // clang-format off
  const logo_option_case cases[] = {
      {"wide: long",                 "data:", {"--columns=300"},                   LOGO_AMD_LONG},
      {"--logo-short on a wide one", "data:", {"--columns=300", "--logo-short"},   LOGO_AMD_SHORT},
      {"--logo-long on a narrow one", "data:", {"--columns=40", "--logo-long"},    LOGO_AMD_LONG},
      {"amd ignores --logo-intel-new", "data:", {"--logo-intel-new"},              LOGO_AMD_LONG},
      {"intel: older emblem",        "intel-core-i7-8700k.dump", {},               LOGO_INTEL_OLD_LONG},
      {"--logo-intel-new",           "intel-core-i7-8700k.dump", {"--logo-intel-new"}, LOGO_INTEL_NEW_LONG},
      {"--logo-intel-new, narrow",   "intel-core-i7-8700k.dump", {"--columns=80", "--logo-intel-new"}, LOGO_INTEL_NEW_SHORT},
  };
  // clang-format on
  for (const logo_option_case& c : cases) {
    const std::string name = c.dump;
    const std::string dump = name == "data:" ? epyc() : fixture(name);
    if (dump.empty()) continue;  // a shared fixture that is not there
    std::vector<std::string> args;
    std::vector<std::string> program;
    for (const std::string& a : c.args)
      (a.rfind("--columns", 0) == 0 ? args : program).push_back(a);
    args.push_back(dump);
    args.insert(args.end(), program.begin(), program.end());
    const process_result r = replay(args);
    EXPECT_EQ(r.status, 0) << c.what << r.err;
    EXPECT_TRUE(shows_logo(r.out, c.expected)) << c.what << "\n" << r.out;
  }
}

TEST(ReportRedirected, LaidOutFor1024ColumnsWithoutWarningOrEscapes) {
  const process_result quiet = replay({epyc()}, COLOUR_TERMINAL);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err.find("get_terminal_size"), std::string::npos) << quiet.err;
  EXPECT_EQ(quiet.out.find('\x1b'), std::string::npos);
  EXPECT_TRUE(shows_logo(quiet.out, LOGO_AMD_LONG));
  EXPECT_NE(quiet.out.find("Microarchitecture: "), std::string::npos);

  const process_result verbose = replay({epyc(), "--verbose"}, COLOUR_TERMINAL);
  EXPECT_NE(verbose.err.find("[WARNING]: get_terminal_size: ioctl TIOCGWINSZ failed\n"),
            std::string::npos)
      << verbose.err;
}

}  // namespace
}  // namespace wafertop::test
