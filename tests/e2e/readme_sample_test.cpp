#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/text.hpp"

// The README's first sample is what the command named in the sentence before
// it prints.
namespace wafertop::test {
namespace {

std::string readme() {
  return read_file(
      (std::filesystem::path(WAFERTOP_TEST_DATA_DIR) / ".." / ".." / "README.md").string());
}

std::string without_trailing_blanks(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  return line;
}

// The lines without their trailing blanks, and without a blank first and a
// blank last line.
std::vector<std::string> trimmed_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : lines_of(text))
    lines.push_back(without_trailing_blanks(line));
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

struct first_sample {
  std::vector<std::string> command;  // the words of the `wafertop-replay ...` span
  std::string text;                  // the lines between the fences
};

// In the section "What it shows": the first code span that starts with
// "wafertop-replay " and the first fenced block after it.
first_sample read_first_sample(const std::string& text) {
  first_sample s;
  const std::size_t section = text.find("\n## What it shows\n");
  if (section == std::string::npos) return s;
  const std::size_t fence = text.find("\n```\n", section);
  if (fence == std::string::npos) return s;
  const std::size_t span = text.find("`wafertop-replay ", section);
  if (span == std::string::npos || span > fence) return s;
  const std::size_t span_end = text.find('`', span + 1);
  if (span_end == std::string::npos || span_end > fence) return s;
  std::istringstream words(text.substr(span + 1, span_end - span - 1));
  for (std::string w; words >> w;)
    s.command.push_back(w);
  const std::size_t body = fence + 5;
  const std::size_t end = text.find("\n```\n", body - 1);
  if (end != std::string::npos) s.text = text.substr(body, end + 1 - body);
  return s;
}

TEST(ReadmeSample, FirstSampleIsWhatItsCommandPrints) {
  const first_sample s = read_first_sample(readme());
  ASSERT_GE(s.command.size(), 2u) << "no `wafertop-replay ...` before the first sample";
  ASSERT_FALSE(s.text.empty()) << "no first sample";
  std::vector<std::string> args;
  std::string dump_name;
  for (std::size_t i = 1; i < s.command.size(); ++i) {
    const std::string& w = s.command[i];
    if (w.ends_with(".dump")) {
      dump_name = std::filesystem::path(w).filename().string();
      WAFERTOP_REQUIRE_FIXTURE(dump, dump_name);
      args.push_back(dump);
    } else {
      args.push_back(w);
    }
  }
  ASSERT_FALSE(dump_name.empty()) << "the command names no dump";
  // Standard output is a pipe, as the sentence says.
  const process_result r = replay(args, {"TERM=xterm-256color"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(trimmed_lines(r.out), trimmed_lines(s.text)) << r.out;
}

}  // namespace
}  // namespace wafertop::test
