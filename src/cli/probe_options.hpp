#pragma once

// What the command line asks of the probing, beside what it reads through CPUID.
namespace wafertop {

struct probe_options {
  bool verbose = false;  // warnings on how each fact was fetched (set_verbosity)
  // Measure the maximum clock where neither CPUID nor the operating system
  // gives it (--measure-freq).
  bool measure_frequency = false;
};

}  // namespace wafertop
