#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arch/aarch64/arm_parts.hpp"
#include "linux/linux_system.hpp"
#include "platform/arm_registers.hpp"
#include "platform/cpu_list.hpp"

// What probing reads of an AArch64 machine: per logical processor its
// identification register and its sysfs facts, the caches the system
// describes, and the facts every processor shares (features, vector lengths,
// the names the firmware and the device tree give).
namespace wafertop {

// The fields of a MIDR_EL1 value (its upper 32 bits are reserved).
constexpr midr_fields midr_fields_of(uint64_t midr) {
  return decode_midr(static_cast<uint32_t>(midr));
}

// Where a processor's MIDR_EL1 came from.
enum midr_source : uint8_t { MIDR_NONE = 0, MIDR_SYSFS = 1, MIDR_CPUINFO = 2, MIDR_MRS = 3 };

struct arm_processor {
  std::size_t cpu_id = 0;  // the system's number K (/sys/devices/system/cpu/cpuK)
  std::optional<uint64_t> midr;
  midr_source midr_from = MIDR_NONE;
  std::optional<uint64_t> capacity;  // cpu_capacity, 0 to 1024
  std::optional<uint32_t> max_khz;   // cpufreq/cpuinfo_max_freq, 1,000 to 20,000,000
  // ACPI CPPC: highest_perf x nominal_freq / nominal_perf, in MHz, where all
  // three files (acpi_cppc/) are there, not 0, and give 1 to 20,000 MHz.
  std::optional<uint32_t> cppc_max_mhz;
  std::optional<uint32_t> measured_mhz;  // --measure-freq, as measured (checked where used)
  // The maximum the system gives: the CPPC one, else cpufreq's.
  std::optional<uint32_t> os_max_mhz() const {
    if (cppc_max_mhz) return cppc_max_mhz;
    if (max_khz) return *max_khz / 1000;
    return std::nullopt;
  }
  std::optional<cpu_ranges> package;  // topology/package_cpus_list
  // topology/thread_siblings_list, where it is believed (arm_list_checks.hpp).
  std::optional<cpu_ranges> siblings;
};

enum arm_cache_kind : uint8_t { ARM_CACHE_DATA, ARM_CACHE_INSTRUCTION, ARM_CACHE_UNIFIED };

// One cache the system describes, once per distinct set of processors it
// serves (shared_cpu_list).
struct arm_cache {
  uint32_t level = 0;
  arm_cache_kind kind = ARM_CACHE_UNIFIED;
  std::optional<uint64_t> size_bytes;  // 1 KiB to 1 TiB
  cpu_ranges shared;                   // system CPU numbers it serves
  std::size_t first_processor = 0;     // index of the first processor found to have it
  // The caches of its level can be counted by its list: the system gave one
  // that holds the processor, names online ones only, and its processors agree.
  bool countable = true;
};

struct arm_record {
  std::vector<arm_processor> processors;  // in processor order
  std::vector<arm_cache> caches;          // in the order found
  // The identification registers, read once on the processor the program
  // starts on where the hwcaps are not known (they say the same).
  std::array<std::optional<uint64_t>, ARM_REGISTER_COUNT> registers{};
  std::optional<arm_hwcaps> hwcaps;
  std::optional<uint32_t> sve_vl_bytes;
  std::optional<uint32_t> sme_vl_bytes;
  std::optional<std::string> smbios_version;  // as the table holds it
  std::optional<std::string> dt_compatible;   // /proc/device-tree/compatible, bytes
  // What names the chip besides: the Hardware line of /proc/cpuinfo (after
  // its colon, as it stands), the soc devices, the present processors.
  std::optional<std::string> hardware;
  std::vector<linux_soc_device> socs;
  std::optional<cpu_ranges> present;
};

}  // namespace wafertop
