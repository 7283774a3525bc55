#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

// What every Linux machine has, whatever its instruction set: the CPUs of the
// process's affinity mask at start-up and the binding to one of them, POSIX
// threads for the walk, TIOCGWINSZ and isatty on standard output, the clock,
// and the system's files, of which the Linux system probe (src/linux) reads
// the online list and SMT state. Each architecture's platform adds its
// register access (linux_x86_platform.cpp, linux_aarch64_platform.cpp), and
// x86 its trusted cpufreq maximum.
namespace wafertop {

class linux_platform : public platform {
 public:
  linux_platform();

  int32_t logical_processor_count() override;
  int32_t online_processor_count() override;
  bool smt_switched_off() override;
  // sched_setaffinity with pid 0 moves the calling thread only.
  bool bind_to_processor(int32_t i) override;
  bool supports_parallel_walk() override { return true; }
  std::unique_ptr<joined_thread> start_thread(std::function<void()> work, int32_t i) override;
  std::optional<terminal_size> get_terminal_size() override;
  bool enable_escape_processing() override;
  std::optional<uint32_t> measure_frequency_mhz(int32_t i) override;
  std::optional<std::string> read_system_file(std::string_view path) override;
  std::optional<std::size_t> system_cpu_id(int32_t i) override;

 private:
  bool has(int32_t i) const { return i >= 0 && static_cast<std::size_t>(i) < cpus_.size(); }

  std::vector<std::size_t> cpus_;  // the kernel's CPU numbers, in increasing order
};

}  // namespace wafertop
