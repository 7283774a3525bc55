#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Runs the built executables and collects what a user would see.
namespace wafertop::test {

struct process_result {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the process did not exit normally
  int signal = 0;   // the signal that ended it, 0 when it exited
};

// Where a standard stream of the child goes.
enum class stream_target {
  pipe,         // a pipe read to its end into process_result
  full,         // /dev/full: every write fails with ENOSPC
  closed,       // the descriptor is closed
  broken_pipe,  // a pipe whose read end is closed before the program starts
};

struct spawn_options {
  stream_target out = stream_target::pipe;
  stream_target err = stream_target::pipe;
  // With out == pipe: the read end is closed once this many bytes were read.
  std::optional<std::size_t> close_out_after;
  bool ignore_sigpipe = false;  // otherwise SIGPIPE has its default action
  std::optional<int> only_cpu;  // the child's affinity mask holds this CPU alone
};

// argv[0] is the executable's path. `env` entries are set ("NAME=value") or,
// with an empty value after '=', kept empty; `unset` names are removed.
process_result run_process(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env = {},
                           const std::vector<std::string>& unset = {});

// The same with the streams, signals and CPUs set as `options` says (the
// environment as it is).
process_result spawn_process(const std::vector<std::string>& argv, const spawn_options& options);

// wafertop-replay with the given arguments.
process_result replay(const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {});

// The path of a recorded dump in the shared fixtures folder, or "" when that
// folder is absent (the caller skips).
std::string fixture(const std::string& name);
// The path of a recorded AArch64 dump in the shared AArch64 fixtures folder, or
// "" when that folder is absent (the caller skips).
std::string aarch64_fixture(const std::string& name);
// The same for a recorded riscv64 dump in the shared riscv64 fixtures folder.
std::string riscv64_fixture(const std::string& name);
// A dump of our own under tests/data.
std::string test_data(const std::string& name);
// A dump by name: "data:NAME" is ours under tests/data, any other name a shared
// fixture ("" when that folder is absent).
std::string dump_named(const std::string& name);
// The dumps (*.dump) of a folder, in name order; none when it is absent.
std::vector<std::filesystem::path> dumps_in(const std::string& folder);

}  // namespace wafertop::test

#define WAFERTOP_FIXTURE_MISSING(name)                                           \
  GTEST_SKIP() << "fixture " << (name) << " not found in " WAFERTOP_FIXTURES_DIR \
               << " (set WAFERTOP_FIXTURES_DIR)"

#define WAFERTOP_REQUIRE_FIXTURE(var, name)                \
  const std::string var = ::wafertop::test::fixture(name); \
  if (var.empty()) WAFERTOP_FIXTURE_MISSING(name)

#define WAFERTOP_REQUIRE_AARCH64_FIXTURE(var, name)                                      \
  const std::string var = ::wafertop::test::aarch64_fixture(name);                       \
  if (var.empty())                                                                       \
  GTEST_SKIP() << "fixture " << (name) << " not found in " WAFERTOP_AARCH64_FIXTURES_DIR \
               << " (set WAFERTOP_AARCH64_FIXTURES_DIR)"

// The same for a dump_named() name.
#define WAFERTOP_REQUIRE_DUMP(var, name)                      \
  const std::string var = ::wafertop::test::dump_named(name); \
  if (var.empty()) WAFERTOP_FIXTURE_MISSING(name)
