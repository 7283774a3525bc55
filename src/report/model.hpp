#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "cli/display_options.hpp"
#include "platform/platform.hpp"

// The report as data: the facts read once from the record (numbers in plain
// units, counts, names), and the lines that apply to the processor, each with
// the text the report shows for it. Every output renders this model and
// derives nothing from the record itself.
namespace wafertop {

// The lines of the report, in the order they are shown (the rows of
// report_lines() stand in the same order).
enum report_field_kind : int32_t {
  FIELD_NAME = 0,
  FIELD_HYPERVISOR = 1,
  FIELD_UARCH = 2,
  FIELD_TECHNOLOGY = 3,
  FIELD_MAX_FREQUENCY = 4,
  FIELD_SOCKETS = 5,
  FIELD_CORES = 6,
  FIELD_CORES_TOTAL = 7,
  FIELD_SIMD = 8,  // AArch64: in place of the AVX and FMA lines
  FIELD_AVX = 9,
  FIELD_FMA = 10,
  FIELD_L1I = 11,
  FIELD_L1D = 12,
  FIELD_L2 = 13,
  FIELD_L3 = 14,
  FIELD_PEAK = 15,
};
inline constexpr std::size_t FIELD_KIND_COUNT = 16;

// The brand string, and the name shown without --full-cpu-name (Intel names
// shortened where they can be).
struct name_facts {
  std::string full;
  std::string short_name;
};

// Whether a hypervisor announced itself, and its name when the program knows it.
struct hypervisor_facts {
  bool present = false;
  std::optional<std::string> name;
};

// Cores and threads of one kind of core (performance or efficiency cores of
// a hybrid processor; one MIDR implementer and part on AArch64), in the whole
// system.
struct core_type_facts {
  core_type type = CORE_UNKNOWN;
  uint64_t cores = 0;
  uint64_t threads = 0;
};

// AArch64: one kind of core (one MIDR implementer and part), in the whole
// system.
struct arm_core_type_facts {
  std::string uarch;             // "Cortex-A715", "Unknown"
  std::string label;             // the Cores line's name for it: "A715"
  std::optional<uint64_t> midr;  // its first processor's MIDR_EL1
  uint64_t cores = 0;
  uint64_t threads = 0;
  std::optional<int64_t> max_frequency_mhz;  // its highest processor's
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
  // One entry per kind of core, only on processors with more than one kind.
  std::vector<core_type_facts> core_types;
  // AArch64: the Cores line's label of each entry of core_types, which it
  // names in their order rather than the x86 kinds in their fixed order.
  std::vector<std::string> labels;
};

// Caches of one size and how many of them the system has.
struct cache_entry {
  uint64_t size_bytes = 0;
  uint32_t count = 0;  // 0: not known
};

// One level of cache: one entry per distinct size on a processor whose kinds
// of core have caches of that level in different sizes, else the level's one
// size and count as the probe read them (also when the level does not exist:
// a first-level line shows what was read).
struct cache_facts {
  bool present = false;  // the processor has caches of this level
  std::vector<cache_entry> entries;
};

// The extensions the processor has, in the order shown.
struct extension_facts {
  std::vector<std::string> names;
};

// The processor's signature (CPUID.1:EAX) and the family and model it
// displays: family F + EF when F is 15, model M + 16 x EM when F is 6 or 15.
struct signature_facts {
  uint32_t raw = 0;
  uint32_t family = 0;
  uint32_t model = 0;
  uint32_t stepping = 0;
};

// AArch64 vector extensions: "NEON", "SVE" or "SVE2", "SME" or "SME2", and
// the vector lengths programs get by default.
struct simd_facts {
  std::vector<std::string> names;
  std::optional<uint32_t> sve_bits;
  std::optional<uint32_t> sme_bits;
};

// Every fact of the report, each held once. Unknown numbers and names are
// absent.
struct report_facts {
  machine_architecture architecture = machine_architecture::x86_64;
  cpu_vendor vendor = VENDOR_INVALID;
  std::string maker;  // AArch64: the maker of the largest core type ("ARM", "Apple", "Unknown")
  signature_facts signature;
  name_facts name;
  hypervisor_facts hypervisor;
  std::optional<std::string> uarch;
  std::optional<int64_t> process_nm;
  std::optional<int64_t> max_frequency_mhz;
  frequency_source max_frequency_source = FREQUENCY_NONE;  // FREQUENCY_NONE when unknown
  core_facts topology;
  extension_facts avx;
  extension_facts fma;
  std::array<cache_facts, cache_record::LEVELS> caches;  // in the order of cache_record::level()
  std::optional<int64_t> peak_flops;                     // floating-point operations per second
  // AArch64 only.
  simd_facts simd;
  std::vector<arm_core_type_facts> arm_core_types;  // every kind, largest first
  bool peak_estimated = false;                      // a figure the peak used is an estimate
};

// One line of the report.
struct report_field {
  report_field_kind kind = FIELD_NAME;
  std::optional<std::string> value;  // the text shown; absent when its producer failed
};

struct report_model {
  report_facts facts;
  std::vector<report_field> fields;  // the lines that apply, in report order
};

// The facts and the lines of the report. The value texts are produced in one
// fixed order, whether or not their line applies, so their diagnostics always
// stand in the same order on standard error.
report_model build_report_model(const cpu_record& cpu, const display_options& display);
// The same from facts gathered elsewhere (an AArch64 machine's).
report_model build_report_model(report_facts facts, const display_options& display);

// "Intel", "AMD", or "Unknown" for a vendor the program refuses.
std::string_view vendor_name(cpu_vendor vendor);

// The field of that kind, or null when the processor has no such line.
const report_field* find_field(const report_model& model, report_field_kind kind);

// The facts alone, without texts and without diagnostics.
report_facts report_facts_of(const cpu_record& cpu);
signature_facts signature_facts_of(uint32_t leaf1_eax);
name_facts name_facts_of(const cpu_record& cpu);
core_facts core_facts_of(const topology_record& topo);
// The sizes of a level (index of cache_record::level()) the report lists one
// by one: those of cach.sizes on a processor with more than one core type
// whose caches of that level differ in size; none otherwise.
const std::vector<cache_size_count>& cache_sizes_shown(const cpu_record& cpu, std::size_t level);
// The level's caches: one entry per size of `sizes` when it holds any, else
// the level's one size and count.
cache_facts cache_facts_of(const cache_level& level,
                           const std::vector<cache_size_count>& sizes = {});
extension_facts avx_facts_of(const feature_flags& features);
extension_facts fma_facts_of(const feature_flags& features);

}  // namespace wafertop
