/*
 * Puts the emulator's command in front of built programs, and checks that a raw dump printed by an
 * emulated model replays on the host to the same results as the model gives directly.
 */
#include "support/emulator.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace wafertop::test {

const std::vector<std::string>& emulator_command() {
  static const std::vector<std::string> command{WAFERTOP_EMULATOR_ARGS};
  return command;
}

std::string shell_command(const std::string& program) {
  std::string command;
  for (const std::string& word : emulator_command())
    command += "'" + word + "' ";
  return command + program;
}

process_result on_model(const char* model, const std::vector<std::string>& args) {
  std::vector<std::string> argv = emulator_command();
  // The option goes right after the emulator's own path, so the command must not be empty here.
  argv.insert(argv.begin() + 1, {"-cpu", model});
  argv.push_back(WAFERTOP_BIN);
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv);
}

void expect_host_replay_like_model(const char* model, const std::string& raw) {
  const std::string dump = testing::TempDir() + std::to_string(getpid()) + "-emulated_model.dump";
  // The temporary stream closes at the end of this statement, so the dump is complete before the
  // replay reads it.
  std::ofstream(dump, std::ios::binary) << raw;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--json"}}) {
    std::vector<std::string> replay_argv{WAFERTOP_HOST_REPLAY_BIN, dump};
    replay_argv.insert(replay_argv.end(), args.begin(), args.end());
    const process_result replayed = run_process(replay_argv);
    const process_result direct = on_model(model, args);
    EXPECT_EQ(replayed.out, direct.out);
    EXPECT_EQ(replayed.err, direct.err);
    EXPECT_EQ(replayed.status, direct.status);
  }
  std::filesystem::remove(dump);
}

}  // namespace wafertop::test
