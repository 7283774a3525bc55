#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/table_platform.hpp"

// A recorded machine that lets several threads bind themselves and execute
// CPUID at once, each on its own processor, so the walk over the processors
// visits them on threads. A thread started for processor i starts there, as a
// host thread placed on its processor. Thread creation can be made to fail.
namespace wafertop::test {

struct threaded_options {
  std::set<int32_t> refused_bindings;
  // Starting a thread fails from this one on (0: every one).
  std::optional<int32_t> threads_fail_from;
};

class threaded_platform final : public platform {
 public:
  threaded_platform(recorded_machine machine, threaded_options options);

  cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) override;
  int32_t logical_processor_count() override { return static_cast<int32_t>(processors_.size()); }
  int32_t online_processor_count() override { return logical_processor_count(); }
  bool smt_switched_off() override { return false; }
  bool bind_to_processor(int32_t i) override;
  bool supports_parallel_walk() override { return true; }
  std::unique_ptr<joined_thread> start_thread(std::function<void()> work, int32_t i) override;
  std::optional<terminal_size> get_terminal_size() override { return std::nullopt; }
  bool enable_escape_processing() override { return false; }
  std::optional<uint32_t> os_max_frequency_khz(int32_t i) override;
  std::optional<uint32_t> measure_frequency_mhz(int32_t i) override;

  uint64_t cpuid_count() const { return cpuid_count_; }
  // CPUID instructions executed on processor i.
  uint64_t cpuid_count_on(int32_t i) const;
  int32_t threads_started() const { return threads_started_; }
  // Bindings that moved a thread from one processor to another.
  int32_t moves() const { return moves_; }
  // The processor the calling thread is bound to; -1 before its first binding.
  static int32_t current_processor();
  // The threads that executed CPUID, the one that created the platform included.
  std::size_t threads_seen() const;

 private:
  std::vector<recorded_processor> processors_;
  threaded_options options_;
  std::atomic<uint64_t> cpuid_count_{0};
  std::vector<std::atomic<uint64_t>> per_processor_;
  std::atomic<int32_t> threads_started_{0};
  std::atomic<int32_t> thread_requests_{0};
  std::atomic<int32_t> moves_{0};
  mutable std::mutex mutex_;
  std::set<std::thread::id> threads_;
};

// Installs a threaded platform on these processors and returns it (valid until
// the next install).
threaded_platform& install_threaded(recorded_machine machine, threaded_options options = {});
threaded_platform& install_threaded(std::vector<cpuid_table> processors,
                                    threaded_options options = {});

}  // namespace wafertop::test
