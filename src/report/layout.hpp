#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/display_options.hpp"
#include "probe/cpu_record.hpp"
#include "report/logo.hpp"
#include "report/model.hpp"

// The report beside the logo: the label tables (made from the rows of
// report_lines()), the widths the fields need, and the printing of logo rows
// and field lines side by side.
namespace wafertop {

inline constexpr uint32_t MAX_REPORT_FIELDS = 100;

// Label texts indexed by report_field_kind.
using label_table = std::array<std::string_view, FIELD_KIND_COUNT>;
extern const label_table long_labels;
extern const label_table short_labels;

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
void add_field(report_state& state, report_field field);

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
