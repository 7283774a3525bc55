#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/build_line.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

namespace wafertop::test {
namespace {

// What every x86 dump of tests/data and of the shared fixtures prints in every
// output mode, kept as a digest of standard output and standard error and the
// exit status per (dump, replay options, program options) in
// tests/data/x86-outputs.txt, so that the outputs stay byte for byte what they
// were while the program grows. The digests hold nothing of the dumps
// themselves. JSON's "architecture" member is taken out before the digest.
// After a deliberate change run
//   WAFERTOP_UPDATE_EXPECTED=1 ctest --preset release -R X86Outputs
// and say in the commit which lines changed and why.

struct output_case {
  const char* replay_options;
  const char* program_options;
};

// clang-format off
constexpr output_case CASES[] = {
    {"",                   ""},
    {"",                   "-v"},
    {"",                   "--debug"},
    {"",                   "-v --debug"},
    {"",                   "--raw"},
    {"",                   "--json"},
    {"",                   "-v --json"},
    {"",                   "--measure-freq"},
    {"",                   "--full-cpu-name --logo-short"},
    {"",                   "--logo-long --style retro"},
    {"--columns=80",       ""},
    {"--columns=60 --vt",  "--color amd"},
    {"--columns=200 --vt", "-v"},
    {"--columns=120 --vt", "--style legacy --logo-intel-old"},
    {"--refuse-bind=1",    ""},
    {"--refuse-bind=1",    "--raw"},
};
// clang-format on

// FNV-1a, 64 bits.
uint64_t digest(const std::string& text) {
  uint64_t h = 0xCBF29CE484222325u;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001B3u;
  }
  return h;
}

std::string without_architecture_member(std::string text) {
  const std::string member = "\"architecture\": \"x86_64\", ";
  for (std::size_t at = text.find(member); at != std::string::npos; at = text.find(member))
    text.erase(at, member.size());
  return text;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

std::string manifest_path() {
  return test_data("x86-outputs.txt");
}

// "<dump>|<replay options>|<program options>" -> "<status> <stdout digest> <stderr digest>".
std::map<std::string, std::string> read_manifest() {
  std::map<std::string, std::string> entries;
  for (const std::string& line : lines_of(read_file(manifest_path()))) {
    const std::size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    entries[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return entries;
}

std::string outcome(const std::string& dump, const output_case& c) {
  std::vector<std::string> args = words(c.replay_options);
  args.push_back(dump);
  for (const std::string& w : words(c.program_options))
    args.push_back(w);
  const process_result r = replay(args, {"TERM=xterm-256color"});
  char text[80];
  std::snprintf(
      text, sizeof text, "%d %016llx %016llx", r.status,
      static_cast<unsigned long long>(digest(without_architecture_member(as_x86_64_build(r.out)))),
      static_cast<unsigned long long>(digest(r.err)));
  return text;
}

std::vector<std::filesystem::path> x86_dumps() {
  std::vector<std::filesystem::path> all;
  for (const char* dir : {WAFERTOP_TEST_DATA_DIR, WAFERTOP_FIXTURES_DIR})
    for (const std::filesystem::path& p : dumps_in(dir))
      if (read_file(p.string()).find("\nsystem:") == std::string::npos) all.push_back(p);
  return all;
}

TEST(X86Outputs, EveryDumpInEveryModeIsAsRecorded) {
  std::map<std::string, std::string> recorded = read_manifest();
  const char* update = std::getenv("WAFERTOP_UPDATE_EXPECTED");
  const bool updating = update != nullptr && std::string(update) == "1";
  ASSERT_TRUE(updating || !recorded.empty()) << "no recording in " << manifest_path();
  std::size_t compared = 0;
  for (const std::filesystem::path& dump : x86_dumps()) {
    for (const output_case& c : CASES) {
      const std::string key =
          dump.filename().string() + "|" + c.replay_options + "|" + c.program_options;
      const std::string now = outcome(dump.string(), c);
      if (updating) recorded[key] = now;
      auto it = recorded.find(key);
      ASSERT_NE(it, recorded.end()) << "no recording for " << key;
      EXPECT_EQ(now, it->second) << key;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0u);
  if (updating) {
    std::ofstream out(manifest_path(), std::ios::binary);
    out << "# status, stdout digest, stderr digest of wafertop-replay per dump and options\n";
    for (const auto& [key, value] : recorded)
      out << key << '\t' << value << '\n';
  }
  if (!std::filesystem::is_directory(WAFERTOP_FIXTURES_DIR))
    GTEST_SKIP() << "no recorded dumps in " WAFERTOP_FIXTURES_DIR
                 << ": only the dumps of tests/data were compared (set WAFERTOP_FIXTURES_DIR)";
}

}  // namespace
}  // namespace wafertop::test
