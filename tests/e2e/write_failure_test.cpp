#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/build_line.hpp"
#include "support/emulator.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

// Standard output that cannot be written: a full device, a closed descriptor,
// a reader that went away. Real processes of both programs, every output.
namespace wafertop::test {
namespace {

std::string failure_line(int error) {
  return std::string("[ERROR]: Failed writing to standard output: ") + std::strerror(error);
}

// The program on this machine and the replay tool on our own dump, with each
// of the program's outputs. Under an emulator the program on this machine
// gives only the outputs that ask nothing of the processor.
std::vector<std::vector<std::string>> command_lines() {
  const std::string dump = test_data("amd-epyc-milan-kvm-15vcpu.dump");
  std::vector<std::vector<std::string>> lines;
  for (const std::vector<std::string>& prefix :
       {std::vector<std::string>{WAFERTOP_BIN},
        std::vector<std::string>{WAFERTOP_REPLAY_BIN, dump}})
    for (const std::string option : {"", "--raw", "--debug", "--help", "--version"}) {
      const bool asks_processor = option != "--help" && option != "--version";
      if (prefix.size() == 1 && asks_processor && under_emulator()) continue;
      lines.push_back(prefix);
      if (!option.empty()) lines.back().push_back(option);
    }
  return lines;
}

std::string shown(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& a : argv)
    text += (text.empty() ? "" : " ") + a;
  return text;
}

// Status 1, and the failure as the last line on standard error, once. What
// the program said before it (an error about this machine's processor) stays.
void expect_write_failure(const process_result& r, int error, const std::string& what) {
  EXPECT_EQ(r.signal, 0) << what;
  EXPECT_EQ(r.status, 1) << what;
  const std::vector<std::string> err = lines_of(r.err);
  ASSERT_FALSE(err.empty()) << what;
  EXPECT_EQ(err.back(), failure_line(error)) << what;
  EXPECT_EQ(r.err.find("Failed writing"), r.err.rfind("Failed writing")) << what;
  EXPECT_EQ(r.err.back(), '\n') << what;
}

TEST(WriteFailure, EveryOutputOfBothProgramsEndsWithStatusOne) {
  const struct {
    stream_target out;
    bool ignore_sigpipe;
    int error;
  } targets[] = {
      {stream_target::full, false, ENOSPC},
      {stream_target::closed, false, EBADF},
      {stream_target::broken_pipe, true, EPIPE},
  };
  for (const auto& t : targets) {
    for (const auto& argv : command_lines()) {
      spawn_options options;
      options.out = t.out;
      options.ignore_sigpipe = t.ignore_sigpipe;
      expect_write_failure(spawn_process(argv, options), t.error,
                           shown(argv) + " (" + std::strerror(t.error) + ")");
    }
  }
}

TEST(WriteFailure, BrokenPipeWithDefaultSigpipeEndsByTheSignal) {
  for (const auto& argv : command_lines()) {
    spawn_options options;
    options.out = stream_target::broken_pipe;
    const process_result r = spawn_process(argv, options);
    EXPECT_EQ(r.signal, SIGPIPE) << shown(argv);
    EXPECT_EQ(r.err.find("Failed writing"), std::string::npos) << shown(argv);
  }
}

TEST(WriteFailure, StandardErrorFailingTooLeavesTheStatusAlone) {
  for (stream_target err : {stream_target::full, stream_target::closed}) {
    for (const auto& argv : command_lines()) {
      spawn_options options;
      options.out = stream_target::full;
      options.err = err;
      const process_result r = spawn_process(argv, options);
      EXPECT_EQ(r.signal, 0) << shown(argv);
      EXPECT_EQ(r.status, 1) << shown(argv);
    }
  }
  // Standard error alone failing is no failure of the output.
  spawn_options options;
  options.err = stream_target::closed;
  const process_result r = spawn_process({WAFERTOP_BIN, "--version"}, options);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, version_line());
}

// Our dump three times over: 45 logical processors, a raw dump larger than a
// pipe holds, so its writes meet the closed pipe whenever the reader leaves.
std::string large_dump() {
  const auto path = std::filesystem::temp_directory_path() / "wafertop-write-failure-45.dump";
  std::ofstream file(path);
  int block = 0;
  for (int copy = 0; copy < 3; ++copy)
    for (const std::string& line : lines_of(read_file(test_data("amd-epyc-milan-kvm-15vcpu.dump"))))
      file << (line.rfind("CPU ", 0) == 0 ? "CPU " + std::to_string(block++) + ":" : line) << '\n';
  return path.string();
}

TEST(WriteFailure, ReaderLeavingEarlyInTheMiddleOfTheRawDump) {
  const std::string dump = large_dump();
  const process_result whole = replay({dump, "--raw"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_GT(whole.out.size(), 2u * 65536);  // twice what a pipe holds

  spawn_options options;
  options.close_out_after = 100;  // as `| head -c 100` does
  process_result r = spawn_process({WAFERTOP_REPLAY_BIN, dump, "--raw"}, options);
  EXPECT_EQ(r.signal, SIGPIPE);
  EXPECT_EQ(r.out, whole.out.substr(0, 100));

  options.ignore_sigpipe = true;
  r = spawn_process({WAFERTOP_REPLAY_BIN, dump, "--raw"}, options);
  expect_write_failure(r, EPIPE, "reader gone after 100 bytes");
  EXPECT_EQ(r.out, whole.out.substr(0, 100));
  // Nothing but the failure beyond what the dump itself makes the program say.
  EXPECT_EQ(r.err, whole.err + failure_line(EPIPE) + "\n");
  std::remove(dump.c_str());
}

}  // namespace
}  // namespace wafertop::test
