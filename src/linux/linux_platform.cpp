/*
 * Answers the platform's questions from the running kernel. The constructor takes the affinity
 * mask once, and a position in that list is the processor number the other methods accept, so with
 * CPUs 2 and 5 allowed, processor 1 is CPU 5. The online count and the SMT state go through the
 * Linux probe, which calls back into this object's read_system_file. A number outside the list
 * gives false or nothing, except in start_thread.
 */
#include "linux/linux_platform.hpp"

#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "linux/linux_probe.hpp"
#include "platform/clock_measurement.hpp"
#include "platform/host_thread.hpp"
#include "platform/linux_cpu_set.hpp"
#include "platform/linux_system_file.hpp"
#include "platform/smt_state.hpp"

namespace wafertop {
namespace {

// The CPU ids the process may run on, in increasing order.
std::vector<std::size_t> affinity_cpus() {
  std::vector<std::size_t> cpus;
  // sched_getaffinity fails with EINVAL when the buffer is smaller than the kernel's mask, so the
  // size doubles from 1024 CPUs up to 4194304. Any other failure leaves the list empty and the
  // processor count 0.
  for (std::size_t size = 1024; size <= (std::size_t{1} << 22); size *= 2) {
    cpu_set set(size);
    if (!set.valid()) break;
    if (sched_getaffinity(0, set.bytes(), set.get()) != 0) {
      if (errno == EINVAL) continue;  // the kernel's mask is larger than ours
      break;
    }
    for (std::size_t cpu = 0; cpu < size; ++cpu)
      if (set.has(cpu)) cpus.push_back(cpu);
    break;
  }
  return cpus;
}

// The view borrows the string's bytes, so the optional passed in must outlive the result.
std::optional<std::string_view> view_of(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

}  // namespace

// Read before any binding: once a thread is bound, its mask holds one CPU, and a later reading
// would lose the others.
linux_platform::linux_platform() : cpus_(affinity_cpus()) {}

int32_t linux_platform::logical_processor_count() {
  return static_cast<int32_t>(cpus_.size());
}

// The kernel's online list, or what the C library counts where the list
// cannot be read or names no CPU.
int32_t linux_platform::online_processor_count() {
  const linux_system sys = probe_linux_system(linux_request{.online = true}, *this);
  if (sys.online)
    if (const std::optional<int32_t> n = processor_count_of(*sys.online)) return *n;
  // sysconf gives -1 on failure, which becomes 0 here.
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 && count <= INT32_MAX ? static_cast<int32_t>(count) : 0;
}

// Older kernels have no smt/ files; SMT then counts as not switched off.
bool linux_platform::smt_switched_off() {
  const linux_system sys = probe_linux_system(linux_request{.smt = true}, *this);
  return smt_files_say_switched_off(view_of(sys.smt_active), view_of(sys.smt_control));
}

bool linux_platform::bind_to_processor(int32_t i) {
  if (!has(i)) return false;
  return with_one_cpu(cpus_[static_cast<std::size_t>(i)],
                      [](std::size_t bytes, const cpu_set_t* set) {
                        return sched_setaffinity(0, bytes, set) == 0;
                      });
}

std::unique_ptr<joined_thread> linux_platform::start_thread(std::function<void()> work, int32_t i) {
  std::optional<host_processor> on;
  // An index out of range leaves the processor unset, and the thread is still asked for.
  if (has(i)) on = host_processor{0, cpus_[static_cast<std::size_t>(i)]};
  return start_host_thread(std::move(work), on);
}

std::optional<terminal_size> linux_platform::get_terminal_size() {
  winsize ws{};
  // The call can succeed with zero columns on a terminal that has no size set; that counts as
  // unknown.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return std::nullopt;
  return terminal_size{ws.ws_col, ws.ws_row};
}

bool linux_platform::enable_escape_processing() {
  return isatty(STDOUT_FILENO) == 1;
}

std::optional<uint32_t> linux_platform::measure_frequency_mhz(int32_t i) {
  // The index is only checked for range. The measurement is not told the processor, so the caller
  // has to bind to it first.
  return has(i) ? measure_host_clock_mhz() : std::nullopt;
}

std::optional<std::string> linux_platform::read_system_file(std::string_view path) {
  return read_system_file_under(SYSTEM_ROOT, path);
}

std::optional<std::size_t> linux_platform::system_cpu_id(int32_t i) {
  if (!has(i)) return std::nullopt;
  return cpus_[static_cast<std::size_t>(i)];
}

}  // namespace wafertop
