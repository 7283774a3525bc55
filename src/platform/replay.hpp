#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/table_platform.hpp"

// wafertop-replay [--columns=N] [--vt] [--refuse-bind=K] [--online=N] [--smt-off] [--]
//                 DUMP [OPTION]...
namespace wafertop {

inline constexpr const char* REPLAY_USAGE =
    "usage: wafertop-replay [--columns=N] [--vt] [--refuse-bind=K] [--online=N] [--smt-off] [--] "
    "DUMP [OPTION]...";

enum class replay_action { run, help, version };

struct replay_invocation {
  replay_action action = replay_action::run;
  std::string dump_path;  // "-": standard input
  table_platform_options options;
  int first_program_arg = 0;  // index in argv of the first argument after DUMP
};

// Reads the replay tool's own options up to DUMP; nothing and `error` set when
// they are unusable.
std::optional<replay_invocation> parse_replay_args(int argc, char** argv, std::string& error);

// The replay tool's help text.
void print_replay_help();

// Loads DUMP, read once, into the table platform that replays the machine it
// records. Nothing and `error` set when it is unreadable or malformed, or when
// --online or --smt-off is given for a dump of the Linux kind (which carries
// its online list and SMT files).
std::unique_ptr<platform> load_replay_platform(const replay_invocation& inv, std::string& error);

}  // namespace wafertop
