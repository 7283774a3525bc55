#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arch/x86/uarch/uarch_record.hpp"
#include "machine/facts.hpp"

// The description of the processor that probing builds once per run; everything
// after probing reads it and executes CPUID for none of these facts again.
namespace wafertop {

enum cpu_vendor : uint32_t {
  VENDOR_INTEL = 0,
  VENDOR_AMD = 1,
  VENDOR_INVALID = 13,
};

struct feature_flags {
  bool avx = false;
  bool avx2 = false;
  bool avx512 = false;
  bool sse = false;
  bool fma3 = false;
  bool fma4 = false;
  uint32_t avx10_version = 0;  // the AVX10 version where AVX10 is enumerated; 0: none
};

struct hypervisor_record {
  bool present = false;
  const char* name = nullptr;  // display name from the hypervisor table, when present
  int32_t vendor = -1;         // index into the hypervisor table, when present
};

// What was read of one logical processor's clock besides CPUID.
struct processor_clock {
  bool os_asked = false;               // the operating system was asked for its maximum
  std::optional<uint32_t> os_max_khz;  // its answer, in kHz as it states it
  std::optional<uint32_t> measured_mhz;
  friend bool operator==(const processor_clock&, const processor_clock&) = default;
};

struct frequency_record {
  int32_t base_mhz = -1;  // -1: unknown
  int32_t max_mhz = -1;   // -1: unknown
  frequency_source max_source = FREQUENCY_NONE;
  // Per logical processor, in processor order, when any processor's clock was
  // read besides CPUID; empty otherwise.
  std::vector<processor_clock> clocks;
};

// Caches of one size among the caches of a level.
struct cache_size_count {
  int32_t size = 0;    // bytes, one cache
  uint32_t count = 0;  // caches of this size in the system
  friend bool operator==(const cache_size_count&, const cache_size_count&) = default;
};

struct cache_level {
  int32_t size = 0;         // bytes, one cache of this level
  uint32_t num_caches = 0;  // how many caches of this level there are, in the whole system
  bool exists = false;
};

struct cache_record {
  cache_level L1i;
  cache_level L1d;
  cache_level L2;
  cache_level L3;
  uint32_t level_count = 0;  // cache descriptors kept by the probe

  // The four levels by index, in the order L1i, L1d, L2, L3.
  static constexpr std::size_t LEVELS = 4;
  cache_level& level(std::size_t i) {
    std::array<cache_level*, LEVELS> all{&L1i, &L1d, &L2, &L3};
    return *all[i];
  }
  const cache_level& level(std::size_t i) const {
    std::array<const cache_level*, LEVELS> all{&L1i, &L1d, &L2, &L3};
    return *all[i];
  }

  // Hybrid processors, per level in the order of level(): the caches of that
  // level among the processors that have it, each distinct size once (the
  // performance cores' first) with its count. Empty on other processors.
  std::array<std::vector<cache_size_count>, LEVELS> sizes;
};

// The APIC-ID bits that differ between the processors sharing one cache of a
// level (index of cache_record::level()).
struct cache_sharing {
  std::size_t level = 0;
  uint32_t mask = 0;
  friend bool operator==(const cache_sharing&, const cache_sharing&) = default;
};

struct apic_record {
  uint32_t pkg_mask = 0;
  uint32_t pkg_shift = 0;
  uint32_t core_mask = 0;
  uint32_t smt_width = 0;
  uint32_t smt_mask = 0;
  std::vector<cache_sharing> cache_masks;  // one per cache descriptor of a level
};

// The kind of core a logical processor belongs to, on processors that mix them.
enum core_type : uint8_t {
  CORE_UNKNOWN = 0,      // not read, or a value the program does not know
  CORE_PERFORMANCE = 1,  // Intel P-core, AMD performance core (Zen 5)
  CORE_EFFICIENCY = 2,   // Intel E-core, AMD efficiency core (Zen 5c)
  CORE_LOW_POWER =
      3,  // Intel low-power E-core (an E-core without a level-3 cache), AMD low-power core
};

// One logical processor's own cache of a level, from its own descriptor.
struct processor_cache {
  int32_t size = 0;           // bytes
  uint32_t sharing_mask = 0;  // low APIC-ID bits that differ between the processors sharing it
  bool exists = false;
};

// What a walk over the processors reads on one logical processor while bound
// to it. Every walk makes the same record and fills the fields it reads; the
// others keep the defaults below. The APIC method reads the APIC ID and the SMT
// mask, and on hybrid processors the other facts; the AMD hybrid walk reads all
// of them; the AMD SMT check only the initial APIC ID.
struct processor_record {
  uint32_t apic_id = 0;
  uint32_t smt_mask = 0;  // APIC-ID bits that number the threads of its core
  core_type core = CORE_UNKNOWN;
  uint32_t threads_per_core = 0;  // logical processors its core can run; 0: unknown
  int32_t max_mhz = -1;           // its maximum: leaf 0x16, else the OS's; -1: unknown
  frequency_source max_source = FREQUENCY_NONE;
  processor_clock clock;  // what was read of its clock besides CPUID
  std::array<processor_cache, cache_record::LEVELS>
      caches{};  // in the order of cache_record::level()
};

// The cores of one type in the whole system.
struct core_type_record {
  core_type type = CORE_UNKNOWN;
  uint32_t cores = 0;          // distinct cores (a core's type is that of its first processor)
  uint32_t threads = 0;        // logical processors of those cores
  uint32_t smt_supported = 0;  // most logical processors one of those cores can run; 0: unknown
  int32_t max_mhz = -1;        // highest maximum among them; -1: unknown
  frequency_source max_source = FREQUENCY_NONE;  // where that highest came from
  friend bool operator==(const core_type_record&, const core_type_record&) = default;
};

struct topology_record {
  int32_t logical_total = 0;    // logical processors of the system
  uint32_t physical_cores = 0;  // cores per package
  uint32_t logical_cores = 0;   // logical processors per package
  uint32_t sockets = 0;
  uint32_t smt_supported = 0;  // logical processors one core can run
  uint32_t smt_available = 0;  // logical processors per core enabled
  apic_record apic;
  // One per logical processor, in processor order, when a walk visited them
  // all (Intel; AMD when hybrid). Empty otherwise.
  std::vector<processor_record> processors;
  // Hybrid processors: the core types present, performance first, then
  // efficiency, low-power and unknown ones. Empty on other processors; one entry
  // when a processor announces hybrid cores but has cores of one type only.
  std::vector<core_type_record> core_types;
};

struct cpu_record {
  cpu_vendor vendor = VENDOR_INVALID;
  uarch_record uarch;
  hypervisor_record hypervisor;
  frequency_record frequency;
  cache_record cach;
  topology_record topology;
  feature_flags features;
  int64_t peak_flops = -1;  // set from the rest of the record by fill_peak_estimate
  std::string name;
  uint32_t signature = 0;  // CPUID.01H:EAX (stepping, model, family), as the uarch lookup read it
  uint32_t max_std_level = 0;
  uint32_t max_ext_level = 0;
  bool topology_extensions = false;
  // Cores of more than one type may be present: Intel CPUID.(EAX=07H,ECX=0):EDX[15],
  // AMD CPUID.(EAX=80000026H,ECX=0):EAX[30].
  bool hybrid = false;
};

}  // namespace wafertop
