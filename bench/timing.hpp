#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whole-process time of a command: spawn, run to exit, reap.
namespace wafertop::bench {

struct command {
  std::string label;
  std::vector<std::string> argv;  // argv[0] is the executable's path
  std::string stdin_path = "/dev/null";
};

struct timing {
  std::vector<double> wall_ms;  // one per run
  std::vector<double> cpu_ms;   // user + system time of the process, one per run
  long max_rss_kib = -1;        // peak memory, from peak_memory_kib
  int last_status = -1;
  double median() const;
  double median_cpu() const;
  double mean() const;
  double minimum() const;
};

// Runs the command once with standard output and error on /dev/null and adds
// the run's wall time to `t`. False when it could not start.
bool time_once(const command& c, timing& t);

// Peak resident memory of one run of the command, or -1. The run is started by
// a fresh copy of this program (`self --peak-memory-of STDIN CMD...`): a child
// inherits the peak of the memory it was started from, and that of a process
// spawned straight from the benchmark would be the benchmark's.
long peak_memory_kib(const std::string& self, const command& c);

// The helper side of peak_memory_kib: forks, runs the command, prints its peak
// in KiB on standard output. Returns the exit status for main.
int report_peak_memory(int argc, char** argv);

// Whether an executable of that name is on the PATH (or the path exists).
std::string find_program(const std::string& name);

}  // namespace wafertop::bench
