/*
 * Holds the report's lines as a constant table and offers two views of it: the rows in report
 * order, and pointers to those same rows sorted by step. Each row pairs a producer, which turns
 * the facts into text, with a predicate that takes that text as well as the facts, so the text
 * must be produced before the predicate is asked. Nothing here changes at run time, and the
 * compile-time checks reject a table whose kinds or steps do not match its rows one to one.
 */
#include "report/lines.hpp"

#include <array>

#include "cli/diagnostics.hpp"
#include "report/fields.hpp"
#include "report/process.hpp"

namespace wafertop {
namespace {

using line_text = std::optional<std::string>;

// When a line applies.
bool always(const machine_facts&, const line_text&) {
  // The text is ignored too, so a line with this predicate counts as applying even if its producer
  // returned nothing.
  return true;
}

bool in_vm(const machine_facts& facts, const line_text&) {
  return facts.hypervisor.present;
}

// Shared by the socket count and the total of cores, so the two lines come and go together:
// neither with 1 socket, both with 2.
bool two_sockets(const machine_facts& facts, const line_text&) {
  return facts.topology.sockets > 1;
}

// The caches: only the levels the machine has.
bool with_text(const machine_facts&, const line_text& text) {
  return text.has_value();
}

// Each line's text from its facts.
line_text name_text(const line_source& s) {
  // A missing short name falls back to the full one with a warning, so the line keeps its text.
  // The warning is written on every such call, which makes the moment of this call part of the
  // order of diagnostics.
  const name_facts& name = s.facts.name;
  if (s.full_cpu_name) return name.full;
  if (name.short_name) return *name.short_name;
  report_warning("Failed to abbreviate CPU name");
  return name.full;
}

line_text hypervisor_text(const line_source& s) {
  return s.facts.hypervisor.name;
}

line_text uarch_text(const line_source& s) {
  return s.facts.uarch.value_or(STRING_UNKNOWN);
}

line_text technology_text(const line_source& s) {
  // An absent process size is handed to the formatter as -1.
  return get_str_technology(static_cast<int32_t>(s.facts.process_nm.value_or(-1)));
}

line_text frequency_text(const line_source& s) {
  return get_str_max_frequency(s.facts.max_frequency_mhz, s.facts.max_frequency_source);
}

line_text sockets_text(const line_source& s) {
  return get_str_sockets(s.facts.topology);
}

line_text cores_text(const line_source& s) {
  return get_str_cores(s.facts.topology, s.facts.core_kinds, false);
}

line_text cores_all_text(const line_source& s) {
  return get_str_cores(s.facts.topology, s.facts.core_kinds, true);
}

line_text avx_text(const line_source& s) {
  return get_str_avx(s.facts.avx);
}

line_text fma_text(const line_source& s) {
  return get_str_fma(s.facts.fma);
}

line_text isa_text(const line_source& s) {
  return s.facts.isa.value_or(STRING_UNKNOWN);
}

line_text simd_text(const line_source& s) {
  return get_str_simd(s.facts.simd);
}

line_text l1i_text(const line_source& s) {
  // The cache producers rely on the order of the array: 0 is L1i, 1 is L1d, 2 is L2 and 3 is L3.
  return get_str_l1i_size(s.facts.caches[0]);
}

line_text l1d_text(const line_source& s) {
  return get_str_l1d_size(s.facts.caches[1]);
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
    // kind               long label            short label      on          step shown       text
    {FIELD_NAME,          "Name:",              "Name:",          ON_EVERY,   6,  always,      name_text},
    {FIELD_HYPERVISOR,    "Hypervisor:",        "Hypervisor:",    ON_X86,     14, in_vm,       hypervisor_text},
    {FIELD_UARCH,         "Microarchitecture:", "uArch:",         ON_EVERY,   0,  always,      uarch_text},
    {FIELD_TECHNOLOGY,    "Technology:",        "Technology:",    ON_EVERY,   1,  always,      technology_text},
    {FIELD_MAX_FREQUENCY, "Max Frequency:",     "Max Freq:",      ON_EVERY,   3,  always,      frequency_text},
    {FIELD_SOCKETS,       "Sockets:",           "Sockets:",       ON_EVERY,   2,  two_sockets, sockets_text},
    {FIELD_CORES,         "Cores:",             "Cores:",         ON_EVERY,   4,  always,      cores_text},
    {FIELD_CORES_TOTAL,   "Cores (Total):",     "Cores (Total):", ON_EVERY,   5,  two_sockets, cores_all_text},
    {FIELD_ISA,           "ISA:",               "ISA:",           ON_RISCV64, 16, always,      isa_text},
    {FIELD_SIMD,          "SIMD:",              "SIMD:",          ON_ARM_RISCV, 15, always,      simd_text},
    {FIELD_AVX,           "AVX:",               "AVX:",           ON_X86,     7,  always,      avx_text},
    {FIELD_FMA,           "FMA:",               "FMA:",           ON_X86,     8,  always,      fma_text},
    {FIELD_L1I,           "L1i Size:",          "L1i Size:",      ON_EVERY,   9,  with_text,   l1i_text},
    {FIELD_L1D,           "L1d Size:",          "L1d Size:",      ON_EVERY,   10, with_text,   l1d_text},
    {FIELD_L2,            "L2 Size:",           "L2 Size:",       ON_EVERY,   11, with_text,   l2_text},
    {FIELD_L3,            "L3 Size:",           "L3 Size:",       ON_EVERY,   12, with_text,   l3_text},
    {FIELD_PEAK,          "Peak Performance:",  "Peak Perf.:",    ON_EVERY,   13, always,      peak_text},
};
// clang-format on

constexpr std::size_t ROW_COUNT = std::size(rows);

// Checks the range as well as the count, since the right number of rows could still include a kind
// outside 0 to FIELD_KIND_COUNT - 1.
constexpr bool kinds_counted() {
  for (const report_line& row : rows)
    if (row.kind < 0 || static_cast<std::size_t>(row.kind) >= FIELD_KIND_COUNT) return false;
  return ROW_COUNT == FIELD_KIND_COUNT;
}
static_assert(kinds_counted(), "every kind has its row");

// Together with the check above this leaves no kind without a row: as many distinct values as
// there are kinds, all in range, must cover them all.
constexpr bool one_row_per_kind() {
  for (std::size_t i = 0; i < ROW_COUNT; ++i)
    for (std::size_t j = i + 1; j < ROW_COUNT; ++j)
      if (rows[i].kind == rows[j].kind) return false;
  return true;
}
static_assert(one_row_per_kind(), "every kind names one row");

// Each step names one row; a step past the table does not compile.
constexpr std::array<const report_line*, ROW_COUNT> order_by_step() {
  // The braces set every slot to null, which is how a step that no row claims is recognised
  // afterwards.
  std::array<const report_line*, ROW_COUNT> order{};
  // A row lands in the slot of its step, wherever it stands in the table: FIELD_UARCH is the third
  // row but has step 0, so it comes first here.
  for (const report_line& row : rows)
    order[row.text_step] = &row;
  return order;
}
constexpr std::array<const report_line*, ROW_COUNT> text_order = order_by_step();

// Catches duplicates as well as gaps. If two rows both had step 1, the later would overwrite the
// earlier, and with as many slots as rows some other slot would stay null.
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

// Separate from the row's predicate, and both matter: the AVX row applies "always", so only this
// test keeps it off other architectures.
bool stands_on(const report_line& line, const machine_facts& facts) {
  return includes(line.on, facts.architecture);
}

const report_line& report_line_of(report_field_kind kind) {
  for (const report_line& row : rows)
    if (row.kind == kind) return row;
  // Reached only for a value that is no counted kind; the name row is returned so that the
  // reference is still valid.
  return rows[0];
}

std::span<const report_line* const> lines_in_text_order() {
  return text_order;
}

}  // namespace wafertop
