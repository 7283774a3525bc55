/*
 * Plays back a recorded machine to several threads at once, each seeing the processor it is bound
 * to. The binding lives in a thread-local variable, which bind_to_processor() and start_thread()
 * set and cpuid() reads to pick the table. Counters are atomic and the set of thread ids is under
 * a mutex, so tests can check how the work was spread.
 */
#include "support/threaded_machine.hpp"

#include <utility>

#include "platform/host_thread.hpp"

namespace wafertop::test {
namespace {

// Belongs to the thread, not to a platform object, so the constructor resets it for the creating
// thread; otherwise a binding from an earlier platform would carry over.
thread_local int32_t bound_to = -1;

}  // namespace

threaded_platform::threaded_platform(recorded_machine machine, threaded_options options)
    : processors_(std::move(machine.processors)),
      options_(std::move(options)),
      per_processor_(processors_.empty() ? 1 : processors_.size()) {
  // An empty machine gets one default processor, matching the size of 1 given to per_processor_
  // above. Atomics can't be moved, so that vector has its final size from the start.
  if (processors_.empty()) processors_.emplace_back();
  bound_to = -1;
}

cpuid_regs threaded_platform::cpuid(uint32_t leaf, uint32_t subleaf) {
  ++cpuid_count_;
  // A thread that has not bound itself reads processor 0.
  const int32_t on = bound_to < 0 ? 0 : bound_to;
  ++per_processor_[static_cast<std::size_t>(on)];
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    threads_.insert(std::this_thread::get_id());
  }
  return processors_[static_cast<std::size_t>(on)].cpuid.get(leaf, subleaf);
}

bool threaded_platform::bind_to_processor(int32_t i) {
  if (i < 0 || i >= logical_processor_count() || options_.refused_bindings.count(i) != 0)
    return false;
  // A first binding, or a repeated one to the same processor, is no move.
  if (bound_to >= 0 && bound_to != i) ++moves_;
  bound_to = i;
  return true;
}

std::unique_ptr<joined_thread> threaded_platform::start_thread(std::function<void()> work,
                                                               int32_t i) {
  // Refused requests are numbered too: with threads_fail_from 2, requests 0 and 1 go through and
  // every later one returns null.
  const int32_t request = thread_requests_++;
  if (options_.threads_fail_from && request >= *options_.threads_fail_from) return nullptr;
  const int32_t placed = i >= 0 && i < logical_processor_count() ? i : -1;
  std::unique_ptr<joined_thread> thread = start_host_thread([work = std::move(work), placed] {
    // Set inside the new thread, since the caller would only change its own copy. This placement
    // ignores refused_bindings and counts as no move; an index out of range leaves the thread
    // unbound.
    bound_to = placed;
    work();
  });
  if (thread) ++threads_started_;
  return thread;
}

std::optional<uint32_t> threaded_platform::os_max_frequency_khz(int32_t i) {
  if (i < 0 || i >= logical_processor_count()) return std::nullopt;
  return processors_[static_cast<std::size_t>(i)].clocks.os_max_khz;
}

std::optional<uint32_t> threaded_platform::measure_frequency_mhz(int32_t i) {
  if (i < 0 || i >= logical_processor_count()) return std::nullopt;
  return processors_[static_cast<std::size_t>(i)].clocks.measured_mhz;
}

uint64_t threaded_platform::cpuid_count_on(int32_t i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= per_processor_.size()) return 0;
  return per_processor_[static_cast<std::size_t>(i)];
}

int32_t threaded_platform::current_processor() {
  return bound_to;
}

std::size_t threaded_platform::threads_seen() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return threads_.size();
}

threaded_platform& install_threaded(std::vector<cpuid_table> processors, threaded_options options) {
  return install_threaded(x86_machine(std::move(processors)), std::move(options));
}

threaded_platform& install_threaded(recorded_machine machine, threaded_options options) {
  auto p = std::make_unique<threaded_platform>(std::move(machine), std::move(options));
  // Taken before the move, which leaves p null.
  threaded_platform& ref = *p;
  install_platform(std::move(p));
  return ref;
}

}  // namespace wafertop::test
