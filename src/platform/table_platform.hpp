#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.hpp"
#include "platform/recorded_machine.hpp"

// The machine of a recorded_machine: its rows answer CPUID and the register
// reads, its files the system's files, one block per logical processor. Serves
// the replay tool and the unit tests' fake platform alike.
namespace wafertop {

struct table_platform_options {
  std::optional<terminal_size> terminal;  // none: the size cannot be read
  bool escape_processing = false;
  std::set<int32_t> refused_bindings;
  // Logical processors online in the system; none: as the machine's online
  // file says, or as many as it has processors.
  std::optional<int32_t> online_processors;
  // The operating system has switched SMT off (else: as its SMT files say).
  bool smt_off = false;
  // When set, every leaf ignores the subleaf (answers its subleaf-0 row), as some
  // hypervisors do.
  bool ignore_subleaf = false;
};

// A CPUID instruction that the table could not answer from a row.
struct absent_query {
  int32_t processor = 0;
  uint32_t leaf = 0;
  uint32_t subleaf = 0;
  friend auto operator<=>(const absent_query&, const absent_query&) = default;
};

class table_platform final : public platform {
 public:
  explicit table_platform(recorded_machine machine, table_platform_options options = {});
  // x86 processors with these rows and nothing else.
  explicit table_platform(std::vector<cpuid_table> processors, table_platform_options options = {});

  machine_architecture architecture() override { return machine_.architecture; }
  // The current block's row; zeros where it has none (every row on AArch64).
  cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) override;
  int32_t logical_processor_count() override;
  // --online, else the CPUs that /sys/devices/system/cpu/online lists, else the
  // block count (no such file, or no CPU list).
  int32_t online_processor_count() override;
  // --smt-off, else as the smt/active and smt/control files say.
  bool smt_switched_off() override;
  bool bind_to_processor(int32_t i) override;
  std::optional<terminal_size> get_terminal_size() override { return options_.terminal; }
  bool enable_escape_processing() override { return options_.escape_processing; }
  // The recorded values of processor i: a recorded measurement stands for the
  // measurement, which never runs on the host here.
  std::optional<uint32_t> os_max_frequency_khz(int32_t i) override;
  std::optional<uint32_t> measure_frequency_mhz(int32_t i) override;

  // The recorded bytes (a dump's file line replays with one final newline, as
  // the kernel ends its files).
  std::optional<std::string> read_system_file(std::string_view path) override;
  std::optional<std::size_t> system_cpu_id(int32_t i) override;
  // The current block's row, whatever the hwcap line says.
  std::optional<uint64_t> read_arm_register(arm_register r) override;
  std::optional<arm_hwcaps> hwcaps() override { return machine_.hwcaps; }
  // riscv64: block i's hwprobe rows (none where it has none: the call failed);
  // the hwcap line's word; the first block's vlenb.
  std::optional<riscv_hwprobe_values> riscv_hwprobe(int32_t i) override;
  std::optional<uint64_t> riscv_hwcap() override;
  std::optional<uint64_t> riscv_vlenb() override;
  std::optional<uint32_t> sve_vector_length() override { return machine_.sve_vl_bytes; }
  std::optional<uint32_t> sme_vector_length() override { return machine_.sme_vl_bytes; }
  std::optional<std::string> smbios_processor_version() override {
    return machine_.smbios_processor_version;
  }

  // What the program asked of the machine.
  uint64_t cpuid_count() const { return cpuid_count_; }
  uint64_t bind_count() const { return bind_count_; }
  int32_t current_processor() const { return current_; }
  uint64_t os_frequency_query_count() const { return os_frequency_queries_; }
  uint64_t measurement_count() const { return measurements_; }
  uint64_t register_read_count() const { return register_reads_; }
  // Each (processor, leaf, subleaf) asked for that had no row and so answered
  // zeros (with ignore_subleaf, the subleaf is the 0 that was looked up).
  const std::set<absent_query>& absent_queries() const { return absent_; }
  // Every read_system_file call's path, in order (found or not).
  std::vector<std::string> files_read() const;
  uint64_t file_read_count() const { return file_reads_; }

 private:
  // The stored bytes of a file; nothing where the machine has none. Not counted.
  std::optional<std::string_view> stored(std::string_view path) const;
  const recorded_processor* processor(int32_t i) const;

  recorded_machine machine_;
  table_platform_options options_;
  std::unordered_map<std::size_t, std::size_t> block_of_cpu_;  // K -> n
  int32_t current_ = 0;
  uint64_t cpuid_count_ = 0;
  uint64_t bind_count_ = 0;
  uint64_t os_frequency_queries_ = 0;
  uint64_t measurements_ = 0;
  uint64_t register_reads_ = 0;
  std::set<absent_query> absent_;
  // The paths read, each ended by a NUL byte (no path has one): one buffer
  // rather than a string per read, on a machine of thousands of processors.
  std::string files_read_;
  uint64_t file_reads_ = 0;
};

}  // namespace wafertop
