#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/logo.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

namespace wafertop::test {
namespace {

// A terminal that shows colours, whatever the environment the tests run in.
const std::vector<std::string> COLOUR_TERMINAL{"TERM=xterm-256color"};

// The report of every recorded processor (each dump of the shared fixtures and
// of tests/data), checked by eye and kept as tests/data/expected/<dump>.txt,
// with what it writes on standard error in <dump>.err when there is any. An
// optional <dump>.args holds the replay options on its first line and the
// program's options on its second (blank-separated); without it the report is
// drawn for a 200-column colour terminal. A new dump enrols itself: run
//   WAFERTOP_UPDATE_EXPECTED=1 ctest --preset release -R WholeReport
// to write the files of new dumps and of a deliberate change, then read them.
struct whole_report_case {
  std::string stem;  // the dump's file name without ".dump"
  std::string dump;  // its path
};

void PrintTo(const whole_report_case& c, std::ostream* os) {
  *os << c.stem;
}

std::vector<whole_report_case> recorded_dumps() {
  std::vector<whole_report_case> cases;
  // Our own dumps first, so that one also present in the shared folder is
  // compared once, from tests/data.
  for (const char* dir : {WAFERTOP_TEST_DATA_DIR, WAFERTOP_FIXTURES_DIR})
    for (const std::filesystem::path& path : dumps_in(dir))
      cases.push_back({path.stem().string(), path.string()});
  std::stable_sort(cases.begin(), cases.end(),
                   [](const auto& a, const auto& b) { return a.stem < b.stem; });
  cases.erase(std::unique(cases.begin(), cases.end(),
                          [](const auto& a, const auto& b) { return a.stem == b.stem; }),
              cases.end());
  return cases;
}

std::string expected_path(const std::string& stem, const char* suffix) {
  return test_data("expected/" + stem + suffix);
}

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

// The replay tool's command line for a dump, from its .args file.
std::vector<std::string> whole_report_args(const whole_report_case& c) {
  std::vector<std::string> lines = lines_of(read_file(expected_path(c.stem, ".args")));
  if (lines.empty()) lines = {"--columns=200 --vt"};
  lines.resize(2);
  std::vector<std::string> args = words_of(lines[0]);
  args.push_back(c.dump);
  for (const std::string& w : words_of(lines[1]))
    args.push_back(w);
  return args;
}

void write_expected(const whole_report_case& c, const process_result& r) {
  std::ofstream(expected_path(c.stem, ".txt"), std::ios::binary) << r.out;
  const std::string err = expected_path(c.stem, ".err");
  if (r.err.empty()) {
    std::filesystem::remove(err);
  } else {
    std::ofstream(err, std::ios::binary) << r.err;
  }
}

class WholeReport : public testing::TestWithParam<whole_report_case> {};

TEST_P(WholeReport, MatchesTheCheckedFile) {
  const whole_report_case& c = GetParam();
  const process_result r = replay(whole_report_args(c), COLOUR_TERMINAL);
  const char* update = std::getenv("WAFERTOP_UPDATE_EXPECTED");
  if (update != nullptr && std::string(update) == "1") write_expected(c, r);
  const std::string expected = expected_path(c.stem, ".txt");
  ASSERT_TRUE(std::filesystem::exists(expected))
      << "no checked report for " << c.dump << ": run with WAFERTOP_UPDATE_EXPECTED=1 and read "
      << expected;
  const std::string out = read_file(expected);
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, read_file(expected_path(c.stem, ".err")));
  // The program prints nothing on standard output exactly when it fails.
  EXPECT_EQ(r.status, out.empty() ? 1 : 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(RecordedProcessors, WholeReport, testing::ValuesIn(recorded_dumps()),
                         [](const testing::TestParamInfo<whole_report_case>& param_info) {
                           std::string name = param_info.param.stem;
                           for (char& ch : name)
                             if (std::isalnum(static_cast<unsigned char>(ch)) == 0) ch = '_';
                           return name;
                         });

TEST(WholeReportFixtures, SharedFixturesArePresent) {
  if (!std::filesystem::is_directory(WAFERTOP_FIXTURES_DIR))
    GTEST_SKIP() << "no recorded dumps in " WAFERTOP_FIXTURES_DIR
                 << ": only the reports of tests/data were compared (set WAFERTOP_FIXTURES_DIR)";
  EXPECT_GT(recorded_dumps().size(), 1u);
}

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

// True when consecutive lines of the report begin with the logo's rows, each
// cut at `columns`.
bool shows_logo(const std::string& out, logo_id id, std::size_t columns = std::string::npos) {
  std::vector<std::string> rows = legacy_logo_rows(id);
  for (std::string& row : rows)
    row.resize(std::min(row.size(), columns));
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
  std::size_t columns = std::string::npos;  // where the logo's rows are cut
};

TEST(ReportLogo, LogoOptionsOnTheCommandLine) {
  // clang-format off
  const logo_option_case cases[] = {
      {"wide: long",                 "data:", {"--columns=300"},                   LOGO_AMD_LONG},
      {"--logo-short on a wide one", "data:", {"--columns=300", "--logo-short"},   LOGO_AMD_SHORT},
      {"--logo-long, fields below",  "data:", {"--columns=70", "--logo-long"},    LOGO_AMD_LONG},
      {"--logo-long on a narrow one", "data:", {"--columns=40", "--logo-long"},    LOGO_AMD_LONG, 40},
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
    EXPECT_TRUE(shows_logo(r.out, c.expected, c.columns)) << c.what << "\n" << r.out;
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
