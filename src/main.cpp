#include "cli/diagnostics.hpp"
#include "platform/platform.hpp"
#include "run.hpp"

// wafertop on the machine it runs on.
int main(int argc, char** argv) {
  wafertop::install_allocation_failure_handler();
  wafertop::install_platform(wafertop::make_host_platform());
  const int status = wafertop::run_program(argc, argv);
  return wafertop::finish_output(status);
}
