#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arm_dump.hpp"
#include "platform/table_platform.hpp"

// A recorded 64-bit ARM machine: an AArch64 dump answers the register reads,
// the system's files and the auxiliary-vector facts, one block per logical
// processor. Serves the replay tool and the unit tests alike.
namespace wafertop {

class arm_table_platform final : public platform {
 public:
  // From `options` the terminal, the escape processing and the refused
  // bindings; the online count and SMT state come from the dump's files.
  explicit arm_table_platform(arm_dump dump, table_platform_options options = {});

  machine_architecture architecture() override { return machine_architecture::aarch64; }
  // No CPUID on this machine: four zeros.
  cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) override;
  int32_t logical_processor_count() override;
  // The CPUs that /sys/devices/system/cpu/online lists; the block count where
  // the dump has no such file or it is no CPU list.
  int32_t online_processor_count() override;
  // As the dump's smt/active and smt/control files say.
  bool smt_switched_off() override;
  bool bind_to_processor(int32_t i) override;
  std::optional<terminal_size> get_terminal_size() override { return options_.terminal; }
  bool enable_escape_processing() override { return options_.escape_processing; }
  // The block's recorded measurement; the measurement never runs on the host.
  std::optional<uint32_t> measure_frequency_mhz(int32_t i) override;

  // The stored bytes followed by one newline, as the kernel ends its files (a
  // recorded file that had no final newline replays with one).
  std::optional<std::string> read_system_file(std::string_view path) override;
  std::optional<std::size_t> system_cpu_id(int32_t i) override;
  // The current block's row, whatever the hwcap line says.
  std::optional<uint64_t> read_arm_register(arm_register r) override;
  std::optional<arm_hwcaps> hwcaps() override { return dump_.hwcaps; }
  std::optional<uint32_t> sve_vector_length() override { return dump_.sve_vl_bytes; }
  std::optional<uint32_t> sme_vector_length() override { return dump_.sme_vl_bytes; }
  std::optional<std::string> smbios_processor_version() override {
    return dump_.smbios_processor_version;
  }

  // What the program asked of the machine.
  int32_t current_processor() const { return current_; }
  uint64_t bind_count() const { return bind_count_; }
  uint64_t register_read_count() const { return register_reads_; }
  uint64_t measurement_count() const { return measurements_; }
  // Every read_system_file call's path, in order (found or not).
  const std::vector<std::string>& files_read() const { return files_read_; }
  uint64_t file_read_count() const { return files_read_.size(); }

 private:
  // The stored bytes of a file; nothing where the dump has none. Not counted.
  const std::string* stored(std::string_view path) const;
  const arm_dump_processor* processor(int32_t i) const;

  arm_dump dump_;
  table_platform_options options_;
  int32_t current_ = 0;
  uint64_t bind_count_ = 0;
  uint64_t register_reads_ = 0;
  uint64_t measurements_ = 0;
  std::vector<std::string> files_read_;
};

}  // namespace wafertop
