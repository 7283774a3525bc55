#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "uarch/uarch_record.hpp"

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
};

struct hypervisor_record {
  bool present = false;
  const char* name = nullptr;  // display name from the hypervisor table, when present
  int32_t vendor = -1;         // index into the hypervisor table, when present
};

struct frequency_record {
  int32_t base_mhz = -1;  // -1: unknown
  int32_t max_mhz = -1;   // -1: unknown
};

struct cache_level {
  int32_t size = 0;         // bytes, one cache of this level
  uint32_t num_caches = 0;  // how many caches of this level there are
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
};

struct apic_record {
  uint32_t pkg_mask = 0;
  uint32_t pkg_shift = 0;
  uint32_t core_mask = 0;
  uint32_t smt_width = 0;
  uint32_t smt_mask = 0;
  std::vector<uint32_t> cache_masks;  // one per cache descriptor
};

struct topology_record {
  int32_t logical_total = 0;    // logical processors of the system
  uint32_t physical_cores = 0;  // cores per package
  uint32_t logical_cores = 0;   // logical processors per package
  uint32_t sockets = 0;
  uint32_t smt_supported = 0;  // logical processors one core can run
  uint32_t smt_available = 0;  // logical processors per core enabled
  apic_record apic;
};

struct cpu_record {
  cpu_vendor vendor = VENDOR_INVALID;
  uarch_record uarch;
  hypervisor_record hypervisor;
  frequency_record frequency;
  cache_record cach;
  topology_record topology;
  feature_flags features;
  int64_t peak_flops = -1;
  std::string name;
  uint32_t signature = 0;  // CPUID.1:EAX (stepping, model, family); 0 without leaf 1
  uint32_t max_std_level = 0;
  uint32_t max_ext_level = 0;
  bool topology_extensions = false;
};

}  // namespace wafertop
