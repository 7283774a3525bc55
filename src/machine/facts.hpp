#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/logo_family.hpp"
#include "platform/platform.hpp"

// What the program found out about the machine, in the terms every
// architecture shares: names, the microarchitecture, process, clock, sockets,
// cores and threads, the kinds of core, caches, vector extensions and peak.
// An architecture's probe fills them from its own record and tables; the
// report and JSON draw them and ask nothing else. Unknown numbers and names
// are absent.
namespace wafertop {

// Where a maximum frequency came from.
enum frequency_source : uint8_t {
  FREQUENCY_NONE = 0,      // no value
  FREQUENCY_CPUID = 1,     // CPUID leaf 0x16
  FREQUENCY_OS = 2,        // the operating system's maximum
  FREQUENCY_MEASURED = 3,  // measured on the processor (--measure-freq)
};

// The Name line: the name as the machine gives it, and the shortened one shown
// without --full-cpu-name; none where the name could not be shortened (the
// report then says so and shows the full name).
struct name_facts {
  std::string full;
  std::optional<std::string> short_name;
};

// The chip that named the machine: its name, the part it was named from (none
// where the name is not a part's: an SMBIOS version, the chip of a core), its
// process, and the kind of source ("smbios", "cpuinfo", "soc", "device-tree",
// "core").
struct chip_facts {
  std::string name;
  std::optional<std::string> part;
  std::optional<int64_t> process_nm;
  std::string_view source;
};

// Whether a hypervisor announced itself, and its name when the program knows it.
struct hypervisor_facts {
  bool present = false;
  std::optional<std::string> name;
};

// The processor's signature (CPUID.1:EAX) and the family and model it
// displays: family F + EF when F is 15, model M + 16 x EM when F is 6 or 15.
struct signature_facts {
  uint32_t raw = 0;
  uint32_t family = 0;
  uint32_t model = 0;
  uint32_t stepping = 0;
};

// A group of units of one kind of core that the peak counts alike: `count`
// units, each at `mhz` doing `flop_per_cycle` floating-point operations per
// cycle (none where unknown, which leaves the peak unknown).
struct peak_unit {
  uint64_t count = 0;
  std::optional<uint64_t> mhz;
  std::optional<uint64_t> flop_per_cycle;
  bool estimated = false;  // the FLOP figure is an estimate
};

// A member of a kind's identity in JSON: its key and its text (null where
// unknown), such as AArch64's "midr" and "revision".
struct identity_member {
  std::string_view key;
  std::optional<std::string> text;
};

// One kind of core: x86's performance, efficiency and low-power cores; one
// MIDR implementer and part on AArch64.
struct core_kind {
  std::string label;                // the Cores line's name for it ("P", "A715"); empty: not listed
  std::size_t label_rank = 0;       // where the Cores line lists it (lowest first)
  bool label_spaced = false;        // a blank between the count and the label ("1 X3", "8P")
  std::optional<std::string> type;  // JSON's "type" ("P", "Cortex-A715")
  std::vector<identity_member> identity;  // the architecture's own identity of the kind
  uint64_t cores = 0;
  uint64_t threads = 0;
  std::optional<int64_t> max_frequency_mhz;  // its highest processor's
  frequency_source max_frequency_source = FREQUENCY_NONE;
  std::vector<peak_unit> peak_units;  // what it adds to the peak
};

// How the kinds of core appear in JSON.
struct core_kinds_json {
  bool always = false;          // also where there is one kind (else only with several)
  bool with_frequency = false;  // each with its "max_frequency_mhz"
};

// The whole topology: sockets, cores and threads per socket and in all, SMT.
struct core_facts {
  uint32_t sockets = 0;
  uint64_t cores_per_socket = 0;
  uint64_t threads_per_socket = 0;
  uint64_t cores = 0;    // whole system
  uint64_t threads = 0;  // whole system
  bool smt_supported = false;
  bool smt_enabled = false;
  // What the Cores line says where SMT is switched off ("HT disabled").
  std::string_view smt_off_text = "HT disabled";
};

// Caches of one size and how many of them the system has.
struct cache_entry {
  uint64_t size_bytes = 0;
  uint32_t count = 0;  // 0: not known
  friend bool operator==(const cache_entry&, const cache_entry&) = default;
};

// One level of cache: one entry per distinct size, in the order shown.
struct cache_facts {
  bool present = false;  // the processor has caches of this level
  std::vector<cache_entry> entries;
};

// The levels, in the order of the report: L1i, L1d, L2, L3.
inline constexpr std::size_t CACHE_LEVELS = 4;

// The extensions of one kind, in the order shown.
struct extension_facts {
  std::vector<std::string> names;
};

// One vector extension of the SIMD line: its name in JSON ("NEON", "SVE2",
// "RVV"), as the line shows it ("RVV 1.0"), and the vector length programs get
// by default, where known.
struct simd_unit {
  std::string name;
  std::string shown;
  std::optional<uint32_t> bits;
};

// The vector extensions of AArch64 ("NEON", "SVE" or "SVE2", "SME" or "SME2")
// and RISC-V ("RVV 1.0", "XTheadVector"), in the order shown.
struct simd_facts {
  std::vector<simd_unit> units;
  // The length of the first unit whose name starts so; none where unknown.
  std::optional<uint32_t> bits_of(std::string_view prefix) const {
    for (const simd_unit& u : units)
      if (u.name.starts_with(prefix)) return u.bits;
    return std::nullopt;
  }
};

// Every fact of the report, each held once.
struct machine_facts {
  machine_architecture architecture = machine_architecture::x86_64;
  // JSON's "vendor": "Intel", "AMD"; elsewhere the largest core's maker; none
  // where unknown.
  std::optional<std::string> vendor;
  logo_family logo = logo_family::empty;
  bool new_intel_logo = false;  // the newer Intel lettering, unless an option chooses
  name_facts name;
  std::optional<std::string> uarch;  // none where unknown
  std::optional<int64_t> process_nm;
  std::optional<int64_t> max_frequency_mhz;
  frequency_source max_frequency_source = FREQUENCY_NONE;  // FREQUENCY_NONE when unknown
  core_facts topology;
  std::vector<core_kind> core_kinds;  // every kind, in the architecture's order
  core_kinds_json kinds_json;
  std::array<cache_facts, CACHE_LEVELS> caches;
  std::optional<int64_t> peak_flops;  // floating-point operations per second
  bool peak_estimated = false;        // a figure the peak used is an estimate
  // x86.
  signature_facts signature;
  hypervisor_facts hypervisor;
  extension_facts avx;
  extension_facts fma;
  // AArch64 and RISC-V.
  std::optional<chip_facts> chip;  // none where no chip is named
  simd_facts simd;
  // RISC-V: the ISA line ("RV64GCBV"; none where no source gives it) and the
  // multi-letter extensions every processor reports, lower-case.
  std::optional<std::string> isa;
  std::vector<std::string> isa_extensions;
};

}  // namespace wafertop
