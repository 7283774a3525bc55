/*
 * Replays recorded dumps and compares the results, either with files kept under the expected
 * folder or with a second replay of the dump's own raw output. In update mode the expected files
 * are rewritten first and then compared as usual, so the status is still checked.
 */
#include "support/goldens.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "support/process.hpp"
#include "support/text.hpp"

namespace wafertop::test {
namespace {

bool updating() {
  const char* update = std::getenv("WAFERTOP_UPDATE_EXPECTED");
  return update != nullptr && std::string(update) == "1";
}

}  // namespace

void expect_whole_reports(const std::vector<std::filesystem::path>& dumps,
                          const std::string& folder) {
  for (const std::filesystem::path& dump : dumps) {
    SCOPED_TRACE(dump.string());
    // A dump milan.dump with folder x86 gives expected/x86/milan, to which .txt and .err are
    // added.
    const std::string expected = test_data("expected/" + folder + "/" + dump.stem().string());
    const process_result r = replay({dump.string()});
    if (updating()) {
      std::ofstream(expected + ".txt", std::ios::binary) << r.out;
      if (r.err.empty()) {
        // A leftover .err from an earlier recording would otherwise be compared with the now empty
        // standard error.
        std::filesystem::remove(expected + ".err");
      } else {
        std::ofstream(expected + ".err", std::ios::binary) << r.err;
      }
    }
    ASSERT_TRUE(std::filesystem::exists(expected + ".txt"))
        << "run with WAFERTOP_UPDATE_EXPECTED=1 and read " << expected << ".txt";
    EXPECT_EQ(r.out, read_file(expected + ".txt"));
    // Compared even where no .err file was kept, so this relies on read_file giving an empty text
    // then.
    EXPECT_EQ(r.err, read_file(expected + ".err"));
    EXPECT_EQ(r.status, 0);
  }
}

void expect_raw_round_trips(const std::vector<std::filesystem::path>& dumps) {
  // This process's own file: the suites of several builds may run at once.
  const std::string copy = testing::TempDir() + std::to_string(getpid()) + "-round_trip.dump";
  for (const std::filesystem::path& dump : dumps) {
    SCOPED_TRACE(dump.string());
    const process_result raw = replay({dump.string(), "--raw"});
    ASSERT_EQ(raw.status, 0) << raw.err;
    std::ofstream(copy, std::ios::binary) << raw.out;
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--json"}, {"--debug"}, {"--columns=80"}}) {
      std::vector<std::string> a{dump.string()}, b{copy};
      a.insert(a.end(), options.begin(), options.end());
      b.insert(b.end(), options.begin(), options.end());
      const process_result from_dump = replay(a), from_raw = replay(b);
      EXPECT_EQ(from_raw.out, from_dump.out);
      EXPECT_EQ(from_raw.err, from_dump.err);
      EXPECT_EQ(from_raw.status, from_dump.status);
    }
    // The copy's raw output must equal the text the copy was written from.
    EXPECT_EQ(replay({copy, "--raw"}).out, raw.out);
  }
  std::filesystem::remove(copy);
}

}  // namespace wafertop::test
