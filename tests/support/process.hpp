#pragma once

#include <map>
#include <string>
#include <vector>

// Runs the built executables and collects what a user would see.
namespace wafertop::test {

struct process_result {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the process did not exit normally
};

// argv[0] is the executable's path. `env` entries are set ("NAME=value") or,
// with an empty value after '=', kept empty; `unset` names are removed.
process_result run_process(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env = {},
                           const std::vector<std::string>& unset = {});

// wafertop-replay with the given arguments.
process_result replay(const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {});

// The path of a recorded dump in the shared fixtures folder, or "" when that
// folder is absent (the caller skips).
std::string fixture(const std::string& name);
// A dump of our own under tests/data.
std::string test_data(const std::string& name);

}  // namespace wafertop::test

#define WAFERTOP_REQUIRE_FIXTURE(var, name)                                      \
  const std::string var = ::wafertop::test::fixture(name);                       \
  if (var.empty())                                                               \
  GTEST_SKIP() << "fixture " << (name) << " not found in " WAFERTOP_FIXTURES_DIR \
               << " (set WAFERTOP_FIXTURES_DIR)"
