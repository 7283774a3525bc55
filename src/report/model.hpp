#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/display_options.hpp"
#include "probe/cpu_record.hpp"

// The report as data: the lines that apply to the processor, each with the
// facts behind it (numbers in plain units, counts, texts) and the text the
// report shows for it. Every output renders this list and derives nothing
// from the record itself.
namespace wafertop {

enum report_field_kind : int32_t {
  FIELD_NAME = 0,
  FIELD_HYPERVISOR = 1,
  FIELD_UARCH = 2,
  FIELD_TECHNOLOGY = 3,
  FIELD_MAX_FREQUENCY = 4,
  FIELD_SOCKETS = 5,
  FIELD_CORES = 6,
  FIELD_CORES_TOTAL = 7,
  FIELD_AVX = 8,
  FIELD_FMA = 9,
  FIELD_L1I = 10,
  FIELD_L1D = 11,
  FIELD_L2 = 12,
  FIELD_L3 = 13,
  FIELD_PEAK = 14,
};
inline constexpr std::size_t FIELD_KIND_COUNT = 15;

// FIELD_NAME: the brand string, and the name the report shows without
// --full-cpu-name (Intel names shortened where they can be).
struct name_facts {
  std::string full;
  std::string short_name;
};

// FIELD_HYPERVISOR, FIELD_UARCH: a name, absent when it is not known.
struct text_facts {
  std::optional<std::string> text;
};

// FIELD_TECHNOLOGY (nanometres), FIELD_MAX_FREQUENCY (MHz), FIELD_PEAK
// (floating-point operations per second): absent when not known.
struct number_facts {
  std::optional<int64_t> value;
};

// The names of the kinds of core: performance, efficiency, low-power
// efficiency cores, and cores of a type the program does not know.
inline constexpr std::string_view CORE_TYPE_P = "P";
inline constexpr std::string_view CORE_TYPE_E = "E";
inline constexpr std::string_view CORE_TYPE_LPE = "LP-E";
inline constexpr std::string_view CORE_TYPE_UNKNOWN = "unknown";

// Cores and threads of one kind of core (performance or efficiency cores of
// a hybrid processor), in the whole system.
struct core_type_facts {
  std::string type;
  uint64_t cores = 0;
  uint64_t threads = 0;
};

// FIELD_SOCKETS, FIELD_CORES, FIELD_CORES_TOTAL: the whole topology, the same
// facts on each of the three lines.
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
};

// Caches of one size and how many of them the system has.
struct cache_entry {
  uint64_t size_bytes = 0;
  uint32_t count = 0;
};

// FIELD_L1I, FIELD_L1D, FIELD_L2, FIELD_L3: one entry per distinct size.
struct cache_facts {
  std::vector<cache_entry> entries;
};

// FIELD_AVX, FIELD_FMA: the extensions the processor has, in the order shown.
struct extension_facts {
  std::vector<std::string_view> names;
};

using field_facts = std::variant<std::monostate, name_facts, text_facts, number_facts, core_facts,
                                 cache_facts, extension_facts>;

struct report_field {
  report_field() = default;
  report_field(report_field_kind k, std::optional<std::string> text, field_facts f = {})
      : kind(k), value(std::move(text)), facts(std::move(f)) {}
  // Without a text (its producer failed).
  report_field(report_field_kind k, std::nullopt_t, field_facts f = {})
      : kind(k), facts(std::move(f)) {}

  report_field_kind kind = FIELD_NAME;
  std::optional<std::string> value;  // the text shown; absent when its producer failed
  field_facts facts;
};

// The processor's signature (CPUID.1:EAX) and the family and model it
// displays: family F + EF when F is 15, model M + 16 x EM when F is 6 or 15.
struct signature_facts {
  uint32_t raw = 0;
  uint32_t family = 0;
  uint32_t model = 0;
  uint32_t stepping = 0;
};

struct report_model {
  cpu_vendor vendor = VENDOR_INVALID;
  signature_facts signature;
  std::vector<report_field> fields;  // the lines that apply, in report order
};

// The fields of the report. The value texts are produced in one fixed order,
// whether or not their line applies, so their diagnostics always stand in the
// same order on standard error.
report_model build_report_model(const cpu_record& cpu, const display_options& display);

// "Intel", "AMD", or "Unknown" for a vendor the program refuses.
std::string_view vendor_name(cpu_vendor vendor);

// The field of that kind, or null when the processor has no such line.
const report_field* find_field(const report_model& model, report_field_kind kind);

// The facts of the field of that kind, or null when there is no such field.
template <typename Facts>
const Facts* facts_of(const report_model& model, report_field_kind kind) {
  const report_field* field = find_field(model, kind);
  return field != nullptr ? std::get_if<Facts>(&field->facts) : nullptr;
}

// The facts alone, without texts and without diagnostics.
signature_facts signature_facts_of(uint32_t leaf1_eax);
name_facts name_facts_of(const cpu_record& cpu);
core_facts core_facts_of(const cpu_record& cpu);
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
