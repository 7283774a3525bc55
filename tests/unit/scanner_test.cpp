/*
 * Feeds argument vectors to getopt_long call by call and compares what each call returns and
 * leaves in optarg, optind and optopt, and at the end the order of the vector. Each table row goes
 * to check_scan, which restarts the scanner and makes one call per expected entry. The scanner
 * keeps its place in globals, so optind must be set to 0 before each new vector. The message test
 * reads the error stream instead, and the last test calls rotate_args directly.
 */
#include "cli/scanner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cli/option_tables.hpp"
#include "support/arg_vector.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

using test::arg_vector;

constexpr int32_t ANY = -1000;  // optopt not checked

// One call of getopt_long and what it leaves behind.
struct call {
  int32_t result;
  std::optional<std::string> arg;  // nothing: optarg is null
  // Can go down again at the end: for a -r b -d it is 5 after 'd' and 3 after the final -1, where
  // the moved non-options begin.
  int32_t optind_after;
  int32_t optopt_after = ANY;
};

struct scan_case {
  std::vector<std::string> args;
  std::vector<call> calls;              // the last one returns -1
  std::vector<std::string> after = {};  // the reordered vector; empty: unchanged
  const char* optstring = nullptr;      // default: the program's
  // A null here means no long-option table at all; unlike a null optstring, it doesn't select the
  // program's.
  const option* longopts = long_options().data();
};

// Both sides of a comparison go through this, so a failure prints c instead of 99. Values outside
// 32 to 126, such as -1, come out as decimal numbers.
std::string show(int32_t c) {
  return c >= ' ' && c < 127 ? std::string(1, static_cast<char>(c)) : std::to_string(c);
}

void check_scan(const scan_case& tc) {
  SCOPED_TRACE(::testing::PrintToString(tc.args));
  const std::string program_options = build_short_options();
  const char* optstring = tc.optstring != nullptr ? tc.optstring : program_options.c_str();
  arg_vector v(tc.args);
  // 0 starts a new scan; without it the scanner would go on from where the previous case stopped.
  optind = 0;
  opterr = 0;
  for (std::size_t i = 0; i < tc.calls.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i + 1));
    const call& want = tc.calls[i];
    const int32_t got = getopt_long(v.argc(), v.argv(), optstring, tc.longopts, nullptr);
    EXPECT_EQ(show(got), show(want.result));
    // Null and empty are kept apart: --color= must give an empty value, while -r gives none.
    EXPECT_EQ(optarg != nullptr ? std::optional<std::string>(optarg) : std::nullopt, want.arg);
    EXPECT_EQ(optind, want.optind_after);
    if (want.optopt_after != ANY) {
      EXPECT_EQ(show(optopt), show(want.optopt_after));
    }
  }
  EXPECT_EQ(v.args(), tc.after.empty() ? tc.args : tc.after);
}

// An inherited POSIXLY_CORRECT would stop scans at the first non-option and fail the rows that
// expect reordering. Clearing it afterwards too keeps a test that sets it from affecting the next.
class ScannerTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("POSIXLY_CORRECT"); }
  void TearDown() override { unsetenv("POSIXLY_CORRECT"); }
};

// optind moves on only when an element is used up: in -rxd, 'r' and the unknown 'x' leave it at 1
// and 'd' brings it to 2. With '?', optopt is 0 for an unknown or ambiguous long name, but the
// option's own letter when a value is missing or not allowed, as 'h' for --help=x.
TEST_F(ScannerTest, ProgramOptions) {
  const std::vector<scan_case> cases = {
      {{"--col", "intel"}, {{'c', "intel", 3}, {-1, {}, 3}}},
      {{"--color=intel"}, {{'c', "intel", 2}, {-1, {}, 2}}},
      {{"-cintel"}, {{'c', "intel", 2}, {-1, {}, 2}}},
      {{"-c", "intel"}, {{'c', "intel", 3}, {-1, {}, 3}}},
      {{"--st=retro"}, {{'s', "retro", 2}, {-1, {}, 2}}},
      {{"--ver"}, {{'?', {}, 2, 0}, {-1, {}, 2}}},
      {{"--verb"}, {{'v', {}, 2}, {-1, {}, 2}}},
      {{"--logo"}, {{'?', {}, 2, 0}, {-1, {}, 2}}},
      {{"--logo-s"}, {{'\x02', {}, 2}, {-1, {}, 2}}},
      {{"--color="}, {{'c', "", 2}, {-1, {}, 2}}},
      {{"--help=x"}, {{'?', {}, 2, 'h'}, {-1, {}, 2}}},
      {{"--color"}, {{'?', {}, 2, 'c'}, {-1, {}, 2}}},
      {{"--nosuch"}, {{'?', {}, 2, 0}, {-1, {}, 2}}},
      {{"-s"}, {{'?', {}, 2, 's'}, {-1, {}, 2}}},
      {{"-hv"}, {{'h', {}, 1}, {'v', {}, 2}, {-1, {}, 2}}},
      {{"-rxd"}, {{'r', {}, 1}, {'?', {}, 1, 'x'}, {'d', {}, 2}, {-1, {}, 2}}},
      {{"-dcamd", "-r"}, {{'d', {}, 1}, {'c', "amd", 2}, {'r', {}, 3}, {-1, {}, 3}}},
      {{"-"}, {{-1, {}, 1}}},
      {{"-r", "--", "-d"}, {{'r', {}, 2}, {-1, {}, 3}}},
      // Non-options move behind the options, keeping their order.
      {{"a", "-r", "b", "-d"}, {{'r', {}, 3}, {'d', {}, 5}, {-1, {}, 3}}, {"-r", "-d", "a", "b"}},
      {{"a", "b", "-r", "c", "-d", "-v", "e"},
       {{'r', {}, 4}, {'d', {}, 6}, {'v', {}, 7}, {-1, {}, 4}},
       {"-r", "-d", "-v", "a", "b", "c", "e"}},
      {{"a", "-r", "--", "b"}, {{'r', {}, 3}, {-1, {}, 3}}, {"-r", "--", "a", "b"}},
      {{"a", "-s", "b", "c"}, {{'s', "b", 4}, {-1, {}, 3}}, {"-s", "b", "a", "c"}},
      {{"a", "b"}, {{-1, {}, 1}}},
  };
  for (const scan_case& tc : cases)
    check_scan(tc);
}

TEST_F(ScannerTest, PosixlyCorrectStopsAtFirstNonOption) {
  const scan_case tc{{"a", "-r", "b", "-d"}, {{-1, {}, 1}}};
  setenv("POSIXLY_CORRECT", "", 1);  // an empty value counts too
  check_scan(tc);
  // A fresh scan looks the variable up again.
  unsetenv("POSIXLY_CORRECT");
  check_scan({tc.args, {{'r', {}, 3}, {'d', {}, 5}, {-1, {}, 3}}, {"-r", "-d", "a", "b"}});
}

// Not const, because the flag entry stores its address: the scanner writes 7 through it and
// returns 0.
int32_t flag_target = 0;
// alpha is a whole name and also a prefix of alphabet, and same1 and same2 differ only in name, so
// exact, ambiguous and equivalent matches can all be provoked. The null name ends the table.
constexpr option generic_long[] = {
    {"alpha", no_argument, nullptr, 'a'},     {"alphabet", required_argument, nullptr, 'b'},
    {"opt", optional_argument, nullptr, 'o'}, {"flag", no_argument, &flag_target, 7},
    {"same1", no_argument, nullptr, 's'},     {"same2", no_argument, nullptr, 's'},
    {nullptr, no_argument, nullptr, 0},
};

// With o::, the y after --opt is not its value: the scan passes over it, takes --opt=z with optind
// at 4, and then ends at 3 with y moved to the back.
TEST_F(ScannerTest, OptionStringModes) {
  const std::vector<scan_case> cases = {
      // '+': no permutation.
      {{"-a", "x", "-b"}, {{'a', {}, 2}, {-1, {}, 2}}, {}, "+ab"},
      // '-': every non-option comes back as value 1.
      {{"x", "-a", "y"}, {{1, "x", 2}, {'a', {}, 3}, {1, "y", 4}, {-1, {}, 4}}, {}, "-a"},
      // ':': a missing value gives ':'.
      {{"-b"}, {{':', {}, 2, 'b'}, {-1, {}, 2}}, {}, ":ab:"},
      {{"--alphabet"}, {{':', {}, 2, 'b'}, {-1, {}, 2}}, {}, ":a", generic_long},
      {{"--alpha=1"}, {{':', {}, 2, 'a'}, {-1, {}, 2}}, {}, ":a", generic_long},
      // "::": the value only from the same element.
      {{"-ox", "-o", "y"}, {{'o', "x", 2}, {'o', {}, 3}, {-1, {}, 3}}, {"-ox", "-o", "y"}, "o::"},
      {{"--opt", "y", "--opt=z"},
       {{'o', {}, 2}, {'o', "z", 4}, {-1, {}, 3}},
       {"--opt", "--opt=z", "y"},
       "o::",
       generic_long},
      // An exact name wins over a longer entry it abbreviates.
      {{"--alpha"}, {{'a', {}, 2}, {-1, {}, 2}}, {}, "", generic_long},
      {{"--alph"}, {{'?', {}, 2, 0}, {-1, {}, 2}}, {}, "", generic_long},
      // Abbreviations that act the same are not ambiguous: the first is used.
      {{"--sam"}, {{'s', {}, 2}, {-1, {}, 2}}, {}, "", generic_long},
      {{"--fl"}, {{0, {}, 2}, {-1, {}, 2}}, {}, "", generic_long},
      {{"--flag=1"}, {{'?', {}, 2, 0}, {-1, {}, 2}}, {}, "", generic_long},
      // "-W name" stands for "--name" with "W;".
      {{"-Walpha", "-W", "alphabet=v"},
       {{'a', {}, 2}, {'b', "v", 4}, {-1, {}, 4}},
       {},
       "W;",
       generic_long},
      {{"-W"}, {{'?', {}, 2, 'W'}, {-1, {}, 2}}, {}, "W;", generic_long},
      // Without a long-option table a '-' inside a cluster is unknown, and
      // ':' is never an option letter.
      {{"-a-b"}, {{'a', {}, 1}, {'?', {}, 1, '-'}, {'b', {}, 2}, {-1, {}, 2}}, {}, "ab", nullptr},
      {{"-:"}, {{'?', {}, 2, ':'}, {-1, {}, 2}}, {}, "a:", nullptr},
  };
  for (const scan_case& tc : cases)
    check_scan(tc);
  // The --fl row above has already stored 7, so without this reset the check below would pass even
  // if nothing were written.
  flag_target = 0;
  arg_vector v({"--flag"});
  optind = 0;
  int32_t index = -1;
  EXPECT_EQ(getopt_long(v.argc(), v.argv(), "", generic_long, &index), 0);
  EXPECT_EQ(flag_target, 7);
  EXPECT_EQ(index, 3);
}

// Long names are reported as typed, so --he=1 gives he and not help. Two things silence the
// scanner: a leading ':' in optstring even while opterr is 1, and opterr at 0.
TEST_F(ScannerTest, MessagesNameTheProgram) {
  struct message_case {
    std::vector<std::string> args;
    const char* optstring;
    std::string message;  // empty: silent
  };
  const std::string program_options = build_short_options();
  const std::vector<message_case> cases = {
      {{"-x"}, program_options.c_str(), "unknown option -- x"},
      {{"-s"}, program_options.c_str(), "option requires an argument -- s"},
      {{"--nosuch=1"}, program_options.c_str(), "unknown option -- nosuch=1"},
      {{"--logo=1"}, program_options.c_str(), "ambiguous option -- logo"},
      {{"--he=1"}, program_options.c_str(), "option doesn't take an argument -- he"},
      {{"--col"}, program_options.c_str(), "option requires an argument -- col"},
      {{"-x"}, ":s:", ""},
      {{"--col"}, ":s:", ""},
  };
  for (const message_case& tc : cases) {
    SCOPED_TRACE(tc.args[0] + " with " + tc.optstring);
    arg_vector v(tc.args);
    stream_capture capture;
    optind = 0;
    // check_scan leaves this at 0, which would silence every row.
    opterr = 1;
    getopt_long(v.argc(), v.argv(), tc.optstring, long_options().data(), nullptr);
    const std::string want =
        tc.message.empty() ? "" : std::string(program_invocation_name) + ": " + tc.message + "\n";
    EXPECT_EQ(capture.err(), want);
  }
  opterr = 0;
  arg_vector v({"-x"});
  stream_capture capture;
  optind = 0;
  getopt_long(v.argc(), v.argv(), program_options.c_str(), long_options().data(), nullptr);
  EXPECT_EQ(capture.err(), "");
}

std::string label(char kind, int i) {
  std::string text(1, kind);
  text += std::to_string(i);
  return text;
}

TEST(RotateArgs, SwapsBlocksOfUnequalSize) {
  // (non-options, options): coprime sizes, a common divisor, equal sizes.
  const std::vector<std::pair<int, int>> sizes = {{1, 1}, {1, 4}, {4, 1}, {3, 2},
                                                  {2, 4}, {6, 4}, {3, 3}, {5, 7}};
  for (const auto& [a, b] : sizes) {
    SCOPED_TRACE(std::to_string(a) + " + " + std::to_string(b));
    std::vector<std::string> words{"before"};
    for (int i = 0; i < a; ++i)
      words.push_back(label('n', i));
    for (int i = 0; i < b; ++i)
      words.push_back(label('o', i));
    words.push_back("after");
    std::vector<std::string> want = words;
    std::rotate(want.begin() + 1, want.begin() + 1 + a, want.begin() + 1 + a + b);

    // Holds pointers into the strings of words, so words must not grow from here on: a
    // reallocation could leave them dangling.
    std::vector<char*> argv;
    for (std::string& w : words)
      argv.push_back(w.data());
    // The bounds are half-open: for sizes 3 and 2 they are 1, 4 and 6, so "before" at 0 and
    // "after" at 6 must stay put.
    rotate_args(1, 1 + a, 1 + a + b, argv.data());
    const std::vector<std::string> got(argv.begin(), argv.end());
    EXPECT_EQ(got, want);
  }
}

}  // namespace
}  // namespace wafertop
