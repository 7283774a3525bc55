#include <string>
#include <vector>

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "platform/replay.hpp"
#include "run.hpp"

// wafertop on a recorded processor: the rows of a dump file answer the
// program's CPUID instructions (an x86 dump) or its register reads and file
// reads (an AArch64 dump), one block per logical processor.
int main(int argc, char** argv) {
  wafertop::install_allocation_failure_handler();
  std::string error;
  auto inv = wafertop::parse_replay_args(argc, argv, error);
  if (inv && inv->action != wafertop::replay_action::run) {
    if (inv->action == wafertop::replay_action::help) {
      wafertop::print_replay_help();
    } else {
      wafertop::print_version();
    }
    return wafertop::finish_output(0);
  }
  std::unique_ptr<wafertop::platform> platform;
  if (inv) platform = wafertop::load_replay_platform(*inv, error);
  if (!platform) {
    wafertop::err_write("wafertop-replay: " + error + "\n");
    return 2;
  }
  wafertop::install_platform(std::move(platform));

  // The program's own command line: its path, then everything after DUMP.
  std::vector<char*> args{argv[0]};
  for (int i = inv->first_program_arg; i < argc; ++i)
    args.push_back(argv[i]);
  args.push_back(nullptr);
  const int status = wafertop::run_program(static_cast<int>(args.size() - 1), args.data());
  return wafertop::finish_output(status);
}
