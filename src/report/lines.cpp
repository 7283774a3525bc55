#include "report/lines.hpp"

#include <array>

#include "arch/x86/name_abbrev.hpp"
#include "cli/diagnostics.hpp"
#include "report/fields.hpp"
#include "report/process.hpp"

namespace wafertop {
namespace {

using line_text = std::optional<std::string>;

// When a line applies.
bool always(const report_facts&, const line_text&) {
  return true;
}

bool in_vm(const report_facts& facts, const line_text&) {
  return facts.hypervisor.present;
}

bool two_sockets(const report_facts& facts, const line_text&) {
  return facts.topology.sockets > 1;
}

bool on_arm(const report_facts& facts) {
  return facts.architecture == machine_architecture::aarch64;
}

bool x86_only(const report_facts& facts, const line_text&) {
  return !on_arm(facts);
}

bool arm_only(const report_facts& facts, const line_text&) {
  return on_arm(facts);
}

// The first-level caches: always on x86 (a line shows what was read); on
// AArch64 only those the system describes.
bool first_level(const report_facts& facts, const line_text& text) {
  return !on_arm(facts) || text.has_value();
}

// The caches beyond the first level: only those the processor has.
bool with_text(const report_facts&, const line_text& text) {
  return text.has_value();
}

// Each line's text from its facts.
line_text name_text(const line_source& s) {
  if (s.cpu == nullptr) return s.full_cpu_name ? s.facts.name.full : s.facts.name.short_name;
  return get_str_cpu_name(s.cpu->vendor, s.cpu->name, s.full_cpu_name);
}

line_text hypervisor_text(const line_source& s) {
  return s.facts.hypervisor.name;
}

line_text uarch_text(const line_source& s) {
  if (s.cpu == nullptr) return s.facts.uarch.value_or(STRING_UNKNOWN);
  return get_uarch_name(s.cpu->uarch);
}

line_text technology_text(const line_source& s) {
  if (s.cpu == nullptr)
    return get_str_technology(static_cast<int32_t>(s.facts.process_nm.value_or(-1)));
  return get_str_technology(s.cpu->uarch.process);
}

line_text frequency_text(const line_source& s) {
  return get_str_max_frequency(s.facts.max_frequency_mhz, s.facts.max_frequency_source);
}

line_text sockets_text(const line_source& s) {
  return get_str_sockets(s.facts.topology);
}

line_text cores_text(const line_source& s) {
  return get_str_cores(s.facts.topology, s.facts.vendor, false);
}

line_text cores_all_text(const line_source& s) {
  return get_str_cores(s.facts.topology, s.facts.vendor, true);
}

line_text avx_text(const line_source& s) {
  return get_str_avx(s.facts.avx);
}

line_text fma_text(const line_source& s) {
  return get_str_fma(s.facts.fma);
}

line_text simd_text(const line_source& s) {
  return get_str_simd(s.facts.simd);
}

// On AArch64 a first-level line is left out where the system describes no
// such cache.
line_text l1_text(const line_source& s, std::size_t level,
                  std::optional<std::string> (*text)(const cache_facts&)) {
  if (s.cpu == nullptr && !s.facts.caches[level].present) return std::nullopt;
  return text(s.facts.caches[level]);
}

line_text l1i_text(const line_source& s) {
  return l1_text(s, 0, get_str_l1i_size);
}

line_text l1d_text(const line_source& s) {
  return l1_text(s, 1, get_str_l1d_size);
}

line_text l2_text(const line_source& s) {
  return get_str_l2_size(s.facts.caches[2]);
}

line_text l3_text(const line_source& s) {
  return get_str_l3_size(s.facts.caches[3]);
}

line_text peak_text(const line_source& s) {
  return get_str_peak_perf(s.facts.peak_flops);
}

// clang-format off
constexpr report_line rows[] = {
    // kind               long label            short label      step shown       text
    {FIELD_NAME,          "Name:",              "Name:",          6,  always,      name_text},
    {FIELD_HYPERVISOR,    "Hypervisor:",        "Hypervisor:",    14, in_vm,       hypervisor_text},
    {FIELD_UARCH,         "Microarchitecture:", "uArch:",         0,  always,      uarch_text},
    {FIELD_TECHNOLOGY,    "Technology:",        "Technology:",    1,  always,      technology_text},
    {FIELD_MAX_FREQUENCY, "Max Frequency:",     "Max Freq:",      3,  always,      frequency_text},
    {FIELD_SOCKETS,       "Sockets:",           "Sockets:",       2,  two_sockets, sockets_text},
    {FIELD_CORES,         "Cores:",             "Cores:",         4,  always,      cores_text},
    {FIELD_CORES_TOTAL,   "Cores (Total):",     "Cores (Total):", 5,  two_sockets, cores_all_text},
    {FIELD_SIMD,          "SIMD:",              "SIMD:",          15, arm_only,    simd_text},
    {FIELD_AVX,           "AVX:",               "AVX:",           7,  x86_only,    avx_text},
    {FIELD_FMA,           "FMA:",               "FMA:",           8,  x86_only,    fma_text},
    {FIELD_L1I,           "L1i Size:",          "L1i Size:",      9,  first_level, l1i_text},
    {FIELD_L1D,           "L1d Size:",          "L1d Size:",      10, first_level, l1d_text},
    {FIELD_L2,            "L2 Size:",           "L2 Size:",       11, with_text,   l2_text},
    {FIELD_L3,            "L3 Size:",           "L3 Size:",       12, with_text,   l3_text},
    {FIELD_PEAK,          "Peak Performance:",  "Peak Perf.:",    13, always,      peak_text},
};
// clang-format on

static_assert(std::size(rows) == FIELD_KIND_COUNT);

constexpr bool rows_in_kind_order() {
  for (std::size_t i = 0; i < std::size(rows); ++i)
    if (static_cast<std::size_t>(rows[i].kind) != i) return false;
  return true;
}
static_assert(rows_in_kind_order(), "row i is the line of kind i");

// Each step names one row; a step past the table does not compile.
constexpr std::array<const report_line*, FIELD_KIND_COUNT> order_by_step() {
  std::array<const report_line*, FIELD_KIND_COUNT> order{};
  for (const report_line& row : rows)
    order[row.text_step] = &row;
  return order;
}
constexpr std::array<const report_line*, FIELD_KIND_COUNT> text_order = order_by_step();

constexpr bool every_step_taken() {
  for (const report_line* row : text_order)
    if (row == nullptr) return false;
  return true;
}
static_assert(every_step_taken(), "every row has a step of its own");

}  // namespace

std::span<const report_line> report_lines() {
  return rows;
}

std::span<const report_line* const> lines_in_text_order() {
  return text_order;
}

}  // namespace wafertop
