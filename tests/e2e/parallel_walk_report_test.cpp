#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/diagnostics.hpp"
#include "platform/dump_reader.hpp"
#include "platform/table_platform.hpp"
#include "run.hpp"
#include "support/arg_vector.hpp"
#include "support/process.hpp"
#include "support/streams.hpp"
#include "support/threaded_machine.hpp"

// Every recorded dump run in this process twice, once on the replay tool's
// platform (each walk visits its processors in turn) and once on a platform
// whose walks run their processors on threads: what a user sees is the same.
namespace wafertop::test {
namespace {

struct program_run {
  int status = -1;
  std::string text;  // both streams as they reached one file
};

program_run run_with(const std::vector<std::string>& args) {
  program_run r;
  {
    merged_capture cap;
    arg_vector v(args);
    r.status = run_program(v.argc(), v.argv());
    r.text = cap.text();
  }
  set_verbosity(false);
  return r;
}

std::vector<std::filesystem::path> every_dump() {
  std::vector<std::filesystem::path> all = dumps_in(WAFERTOP_TEST_DATA_DIR);
  for (const auto& p : dumps_in(WAFERTOP_FIXTURES_DIR))
    all.push_back(p);
  return all;
}

TEST(ParallelWalkReport, EveryDumpAndOutputAsTheWalkInTurn) {
  const std::vector<std::vector<std::string>> option_sets = {
      {}, {"--debug"}, {"--raw"}, {"--json"}, {"-v"}, {"--raw", "-v"}};
  const std::vector<std::filesystem::path> dumps = every_dump();
  ASSERT_FALSE(dumps.empty());
  for (const auto& path : dumps) {
    std::string error;
    const auto tables = read_dump_file(path.string(), error);
    ASSERT_TRUE(tables) << path << ": " << error;
    for (const auto& options : option_sets) {
      for (const int32_t refused : {-1, 1}) {
        SCOPED_TRACE(path.filename().string() + " " + testing::PrintToString(options) +
                     " refused " + std::to_string(refused));
        table_platform_options serial_options;
        threaded_options parallel_options;
        if (refused >= 0) {
          serial_options.refused_bindings = {refused};
          parallel_options.refused_bindings = {refused};
        }
        install_platform(std::make_unique<table_platform>(*tables, serial_options));
        const program_run serial = run_with(options);
        const threaded_platform& p = install_threaded(*tables, parallel_options);
        const program_run parallel = run_with(options);
        // The dump visits every processor, on threads.
        if (options.size() == 1 && options[0] == "--raw" && refused < 0 && serial.status == 0 &&
            tables->processors.size() > 1) {
          EXPECT_GT(p.threads_started(), 0);
        }
        EXPECT_EQ(parallel.status, serial.status);
        EXPECT_EQ(parallel.text, serial.text);
      }
    }
  }
}

}  // namespace
}  // namespace wafertop::test
