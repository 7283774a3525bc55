#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/arm_registers.hpp"
#include "platform/platform.hpp"

// A recorded machine: what a dump holds and what the raw dump writes. Per
// logical processor the register rows of its architecture, its clocks and the
// files of its own sysfs directory; for the whole system its files and the
// facts the kernel gives besides them (hwcaps, vector lengths, the SMBIOS
// processor version). The replay answers the program from it.
namespace wafertop {

struct cpuid_row {
  uint32_t leaf = 0;
  uint32_t subleaf = 0;
  cpuid_regs regs;
};

// The CPUID rows of one logical processor; absent rows answer four zeros.
class cpuid_table {
 public:
  cpuid_table() = default;
  // From rows in any order; of rows with the same leaf and subleaf the last wins.
  explicit cpuid_table(std::vector<cpuid_row> rows);

  void set(uint32_t leaf, uint32_t subleaf, cpuid_regs regs);
  cpuid_regs get(uint32_t leaf, uint32_t subleaf) const;
  // The row itself; nothing when the table has none.
  std::optional<cpuid_regs> find(uint32_t leaf, uint32_t subleaf) const;
  std::size_t size() const { return rows_.size(); }
  // Every row, in ascending (leaf, subleaf).
  std::vector<cpuid_row> rows() const;
  friend bool operator==(const cpuid_table&, const cpuid_table&) = default;

 private:
  using key = std::pair<uint32_t, uint32_t>;
  std::vector<std::pair<key, cpuid_regs>> rows_;  // sorted by key
};

// What was recorded of one logical processor's clock besides its registers:
// the operating system's maximum (kHz, as the system states it) and a
// measured clock (MHz).
struct processor_frequencies {
  std::optional<uint32_t> os_max_khz;
  std::optional<uint32_t> measured_mhz;
  friend bool operator==(const processor_frequencies&, const processor_frequencies&) = default;
};

// Path -> the file's bytes as read: a dump's file line stands for its content
// and one final newline.
using recorded_files = std::map<std::string, std::string, std::less<>>;

using arm_register_values = std::array<std::optional<uint64_t>, ARM_REGISTER_COUNT>;

struct recorded_processor {
  // K of its /sys/devices/system/cpu/cpuK/ files; its number where it has none.
  std::size_t system_cpu = 0;
  cpuid_table cpuid;                    // x86-64
  arm_register_values arm_registers{};  // AArch64: a register absent was not readable
  processor_frequencies clocks;
  recorded_files files;  // those under its own /sys/devices/system/cpu/cpuK/
  friend bool operator==(const recorded_processor&, const recorded_processor&) = default;
};

struct recorded_machine {
  machine_architecture architecture = machine_architecture::x86_64;
  std::vector<recorded_processor> processors;  // logical processor n is processors[n]
  recorded_files system_files;                 // every other file
  std::optional<arm_hwcaps> hwcaps;
  std::optional<uint32_t> sve_vl_bytes;
  std::optional<uint32_t> sme_vl_bytes;
  std::optional<std::string> smbios_processor_version;  // as the table holds it
  friend bool operator==(const recorded_machine&, const recorded_machine&) = default;
};

// A machine of x86 processors with these CPUID rows and nothing else.
recorded_machine x86_machine(std::vector<cpuid_table> processors);

}  // namespace wafertop
