#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.hpp"

// What one run of the program asks of the machine and writes, recorded
// through the platform seam and the output sink.
namespace wafertop::bench {

struct machine_op {
  // 0: CPUID (a = leaf, b = subleaf); 1: bind to processor a; 2: the operating
  // system's maximum frequency of processor a (its files read); 3: a clock
  // measured on processor a; 4: a walk that visits its processors at once
  // where the machine allows it starts
  uint32_t kind = 0;
  uint32_t a = 0;
  uint32_t b = 0;
  int32_t processor = -1;  // where a CPUID ran; -1 before the first binding
};

struct run_trace {
  int status = -1;
  std::vector<machine_op> ops;
  uint64_t cpuid_count = 0;
  uint64_t bind_count = 0;
  uint64_t files_read = 0;  // the system's files (AArch64)
  uint64_t out_bytes = 0;
  uint64_t err_bytes = 0;
  uint64_t out_writes = 0;
  uint64_t err_writes = 0;
  // CPUID executions that repeat an earlier (processor, leaf, subleaf).
  uint64_t repeated = 0;
  std::map<std::tuple<int32_t, uint32_t, uint32_t>, uint32_t> repeats;
};

// Runs the program once on `machine` (installed behind a recorder) with the
// given options after the program path.
run_trace trace_run(std::unique_ptr<platform> machine, const std::vector<std::string>& options);

}  // namespace wafertop::bench
