/*
 * Turns the emulator words fixed at build time into an argument list or a prefix of single-quoted
 * shell words.
 */
#include "support/emulator.hpp"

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

}  // namespace wafertop::test
