#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.hpp"
#include "probe/cpu_record.hpp"
#include "report/logo.hpp"

// The report as data: the list of fields beside the logo, the label tables, the
// widths they need, and the printing of logo rows and field lines side by side.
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
inline constexpr uint32_t MAX_REPORT_FIELDS = 100;

// Label texts indexed by report_field_kind.
using label_table = std::array<std::string_view, FIELD_KIND_COUNT>;
extern const label_table long_labels;
extern const label_table short_labels;

struct report_field {
  report_field_kind kind = FIELD_NAME;
  std::optional<std::string> value;  // absent when its producer failed
};

struct report_state {
  logo_record logo;
  std::string reset;
  std::vector<report_field> fields;  // at most MAX_REPORT_FIELDS, in the order added
  bool new_intel_logo = false;
  cpu_vendor vendor = VENDOR_INVALID;
  art_style style = STYLE_UNSET;
};

// An empty report for the vendor; resolves the style (which switches standard
// output to escape processing).
report_state new_report_state(cpu_vendor vendor, art_style requested);

// Appends a field; past MAX_REPORT_FIELDS the field is dropped after an internal error.
void add_field(report_state& state, report_field_kind kind, std::optional<std::string> value);

// The longest label of the table among the fields with a value; 0 when none.
uint32_t longest_label(const report_state& state, const label_table& labels);
// The widest line L + 1 + value length among the fields with a value; 0 when none.
uint32_t longest_line(const report_state& state, uint32_t longest_label_width);

// Writes the report: an empty line, max(logo height, fields) lines with the
// shorter block centred against the taller, and an empty line. Labels and values
// are cut so that no more than `text_space` columns follow the art.
void print_logo_and_fields(const report_state& state, uint32_t longest_label_width,
                           int32_t text_space, const label_table& labels);

}  // namespace wafertop
