#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.hpp"
#include "platform/recorded_machine.hpp"

// The machine as the program reads it, kept while the raw dump runs: a
// decorator of the installed platform that answers everything as the platform
// does and records every file and register read once, grouped by processor,
// so that the dump is written from the record in one pass. CPUID is passed
// through: the x86 dump's rows are those its walk chooses to write.
namespace wafertop {

class recording_platform final : public platform {
 public:
  explicit recording_platform(std::unique_ptr<platform> inner);

  cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) override;
  int32_t logical_processor_count() override;
  int32_t online_processor_count() override;
  bool smt_switched_off() override;
  // A binding that succeeds makes i the calling thread's processor in the record.
  bool bind_to_processor(int32_t i) override;
  bool supports_parallel_walk() override;
  std::unique_ptr<joined_thread> start_thread(std::function<void()> work, int32_t i) override;
  std::optional<terminal_size> get_terminal_size() override;
  bool enable_escape_processing() override;
  std::optional<uint32_t> os_max_frequency_khz(int32_t i) override;
  std::optional<uint32_t> measure_frequency_mhz(int32_t i) override;
  machine_architecture architecture() override;
  // Read from the platform the first time, answered from the record after.
  std::optional<std::string> read_system_file(std::string_view path) override;
  std::optional<std::size_t> system_cpu_id(int32_t i) override;
  // Kept for the calling thread's processor; a read before the thread's first
  // binding is kept for processor 0 unless a bound read there gives its value.
  std::optional<uint64_t> read_arm_register(arm_register r) override;
  std::optional<arm_hwcaps> hwcaps() override;
  std::optional<uint32_t> sve_vector_length() override;
  std::optional<uint32_t> sme_vector_length() override;
  std::optional<std::string> smbios_processor_version() override;
  // Kept for processor i; AT_HWCAP as the system's first hwcap word; vlenb in
  // every processor's block (the kernel keeps one for the system).
  std::optional<riscv_hwprobe_values> riscv_hwprobe(int32_t i) override;
  std::optional<uint64_t> riscv_hwcap() override;
  std::optional<uint64_t> riscv_vlenb() override;

  // What was read, as a machine: each processor's registers, clocks and the
  // files of its own directory; the system's files and facts. The record is
  // handed over: the recorder starts an empty one.
  recorded_machine take_record();
  std::unique_ptr<platform> release() { return std::move(inner_); }

 private:
  recorded_processor* processor(int32_t i);
  // Where a file read is kept: its processor's files, the system's, or (a
  // directory of no processor of the machine) neither, kept aside.
  recorded_files& files_for(std::string_view path);

  // The walk's threads read and record at once; each holds the lock for a
  // lookup or an insertion, never while the machine is read. (A spin lock: the
  // Windows build's threads have no std::mutex.)
  class spin_lock {
   public:
    void lock() {
      while (held_.test_and_set(std::memory_order_acquire)) {
      }
    }
    void unlock() { held_.clear(std::memory_order_release); }

   private:
    std::atomic_flag held_;
  };
  class locked {
   public:
    explicit locked(spin_lock& l) : lock_(l) { lock_.lock(); }
    ~locked() { lock_.unlock(); }
    locked(const locked&) = delete;
    locked& operator=(const locked&) = delete;

   private:
    spin_lock& lock_;
  };

  std::unique_ptr<platform> inner_;
  spin_lock record_lock_;
  recorded_machine machine_;
  // Per processor and register: the value was read while bound there.
  std::vector<std::array<bool, ARM_REGISTER_COUNT>> bound_reads_;
  std::unordered_map<std::size_t, std::size_t> block_of_cpu_;  // K -> n
  recorded_files elsewhere_;
  std::set<std::string, std::less<>> absent_;  // read and absent
};

// While it lives, the installed platform is a recorder of the one installed
// before, which it puts back when it ends.
class recording_scope {
 public:
  recording_scope();
  ~recording_scope();
  recording_scope(const recording_scope&) = delete;
  recording_scope& operator=(const recording_scope&) = delete;

  recorded_machine take_record() { return recorder_->take_record(); }

 private:
  recording_platform* recorder_;
};

}  // namespace wafertop
