#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/cpu_list.hpp"

// What a Linux machine tells a program through its files, whatever its
// instruction set: per processor its sysfs directory (topology, capacity,
// caches, cpufreq, ACPI CPPC), and for the system the online and present
// lists, the SMT switch, the device tree, the soc devices, the SMBIOS processor
// version and /proc/cpuinfo. Values are as read: parsed where the kernel has a
// format (numbers, CPU lists, cache sizes), never checked against what a
// machine may have; each architecture decides what it trusts.
namespace wafertop {

enum class linux_cache_type : uint8_t { data, instruction, unified };

// One cache/indexJ/ directory of a processor.
struct linux_cache_index {
  std::size_t index = 0;                 // J
  uint64_t level = 0;                    // level
  std::optional<linux_cache_type> type;  // type: nothing where it is no type the kernel writes
  std::optional<cpu_ranges> shared;      // shared_cpu_list: nothing where absent or no CPU list
  // size in bytes ("64K", "2M"), read at the first index of each cache only:
  // the first index, in processor order, of its level (1 or more), its type
  // and its shared list (without a usable one, the processor itself: a list
  // is usable where it holds the processor and names only online ones).
  std::optional<uint64_t> size_bytes;
};

// ACPI CPPC's performance scale (acpi_cppc/), read where highest_perf is there.
struct linux_cppc {
  bool present = false;  // acpi_cppc/highest_perf could be read
  std::optional<uint64_t> highest_perf;
  std::optional<uint64_t> nominal_perf;
  std::optional<uint64_t> nominal_freq;  // MHz
};

// The files of /sys/devices/system/cpu/cpuK/.
struct linux_processor {
  std::size_t cpu = 0;                        // K
  std::optional<cpu_ranges> package;          // topology/package_cpus_list
  std::optional<cpu_ranges> cluster;          // topology/cluster_cpus_list
  std::optional<int64_t> core_id;             // topology/core_id (-1 on some kernels)
  std::optional<cpu_ranges> siblings;         // topology/thread_siblings_list
  std::optional<uint64_t> capacity;           // cpu_capacity
  std::optional<uint64_t> midr;               // regs/identification/midr_el1 (arm64 kernels)
  std::optional<uint64_t> max_khz;            // cpufreq/cpuinfo_max_freq
  std::optional<std::string> scaling_driver;  // cpufreq/scaling_driver, trimmed
  // of_node/compatible: the device tree's cpu node (cpu@H, H the hart or MPIDR
  // id) of this processor, bytes, where the system has a device tree.
  std::optional<std::string> dt_compatible;
  linux_cppc cppc;
  // index0 upward, to the first whose level is absent or no cache level (a
  // number from 0 to 16).
  std::vector<linux_cache_index> caches;
};

// /sys/devices/socN/: the SoC's identification (each file's bytes).
struct linux_soc_device {
  std::optional<std::string> family, machine, soc_id, revision, vendor;
};

struct linux_system {
  std::optional<cpu_ranges> online;           // /sys/devices/system/cpu/online
  std::optional<cpu_ranges> present;          // /sys/devices/system/cpu/present
  std::optional<std::string> smt_active;      // /sys/devices/system/cpu/smt/active
  std::optional<std::string> smt_control;     // /sys/devices/system/cpu/smt/control
  std::optional<std::string> dt_model;        // /proc/device-tree/model, bytes
  std::optional<std::string> dt_compatible;   // /proc/device-tree/compatible, bytes
  std::vector<linux_soc_device> socs;         // soc0 upward, to the first absent one
  std::optional<std::string> smbios_version;  // as the table holds it
  std::optional<std::string> cpuinfo;         // /proc/cpuinfo
  // The processors of the process's set asked for, in processor order.
  std::vector<linux_processor> processors;
};

// What an architecture asks of the probe: each fact is read only where asked.
struct linux_request {
  // The system.
  bool online = false;  // also read with the caches, whose lists it checks
  bool present = false;
  bool smt = false;  // smt/active and smt/control
  bool dt_model = false;
  bool dt_compatible = false;
  bool soc = false;
  bool smbios = false;
  bool cpuinfo = false;
  // Each processor.
  bool package = false;
  bool cluster = false;
  bool core_id = false;
  bool siblings = false;
  bool capacity = false;
  bool midr = false;
  bool max_frequency = false;  // cpufreq/cpuinfo_max_freq
  bool scaling_driver = false;
  bool cppc = false;     // acpi_cppc/highest_perf, nominal_perf, nominal_freq
  bool dt_node = false;  // of_node/compatible
  bool caches = false;
  // With a per-processor fact asked: only processor `only` (numbered as for
  // bind_to_processor), else every processor of the process's set.
  std::optional<int32_t> only = std::nullopt;

  bool any_processor_fact() const;
};

// How much of a machine an output needs: the debug report names the cores and
// their clocks; the report and JSON add the topology and the caches; the raw
// dump adds what a problem report needs besides.
enum class probe_depth : uint8_t { debug, report, dump };

// One fact an architecture asks of the probe, and at which depths.
struct linux_fact_row {
  bool linux_request::*fact;
  bool debug, report, dump;
};

// The request of an architecture's table of facts at one depth.
linux_request linux_request_of(std::span<const linux_fact_row> rows, probe_depth depth);

}  // namespace wafertop
