#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/display_options.hpp"
#include "machine/facts.hpp"

// The report as data: the machine's facts and the lines that apply to it, each
// with the text the report shows for it. Every output renders this model.
namespace wafertop {

// The lines of the report. A kind names a line; where it stands is its row's
// place in report_lines(), so a new line is a new value here, whatever its
// place.
enum report_field_kind : int32_t {
  FIELD_NAME = 0,
  FIELD_HYPERVISOR = 1,
  FIELD_UARCH = 2,
  FIELD_TECHNOLOGY = 3,
  FIELD_MAX_FREQUENCY = 4,
  FIELD_SOCKETS = 5,
  FIELD_CORES = 6,
  FIELD_CORES_TOTAL = 7,
  FIELD_SIMD = 8,
  FIELD_AVX = 9,
  FIELD_FMA = 10,
  FIELD_L1I = 11,
  FIELD_L1D = 12,
  FIELD_L2 = 13,
  FIELD_L3 = 14,
  FIELD_PEAK = 15,
  FIELD_ISA = 16,
};
// One past the largest kind.
inline constexpr std::size_t FIELD_KIND_COUNT = 17;

// One line of the report.
struct report_field {
  report_field_kind kind = FIELD_NAME;
  std::optional<std::string> value;  // the text shown; absent when its producer failed
};

struct report_model {
  machine_facts facts;
  std::vector<report_field> fields;  // the lines that apply, in report order
};

// The facts and the lines of the report. The value texts are produced in one
// fixed order, whether or not their line applies, so their diagnostics always
// stand in the same order on standard error.
report_model build_report_model(machine_facts facts, const display_options& display);

// The field of that kind, or null when the machine has no such line.
const report_field* find_field(const report_model& model, report_field_kind kind);

}  // namespace wafertop
