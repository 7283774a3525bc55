#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/display_options.hpp"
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
  art_style style = STYLE_UNSET;
};

// An empty report; resolves the style (which switches standard output to
// escape processing).
report_state new_report_state(art_style requested);

// Appends a field; past MAX_REPORT_FIELDS the field is dropped after an internal error.
void add_field(report_state& state, report_field field);

// The longest label of the table among the fields with a value; 0 when none.
uint32_t longest_label(const report_state& state, const label_table& labels);
// The widest line L + 1 + value length among the fields with a value; 0 when none.
uint32_t longest_line(const report_state& state, uint32_t longest_label_width);

// The widest field line for the labels: label, gap and value for a field with
// a value, the label alone for one without.
uint32_t widest_field_line(const report_state& state, uint32_t longest_label_width,
                           const label_table& labels);

// Where the field lines stand: beside the logo, or under its rows from column 0.
enum class field_placement { BESIDE, BELOW };

struct report_layout {
  field_placement placement = field_placement::BESIDE;
  const label_table* labels = &long_labels;
  uint32_t label_width = 0;  // the longest label of `labels`; the values start one column after it
  int32_t text_space = 0;    // columns for a line's label, gap and value
};

// The fewest columns the values must keep beside the logo; with fewer, the
// fields move under it.
inline constexpr int32_t MIN_VALUE_COLUMNS_BESIDE = 16;

// The layout for the state's logo on a terminal `terminal_width` columns wide:
// - beside the logo as long as every line fits there whole, with the long
//   labels while the long text fits beside the logo and the short ones otherwise;
// - else beside it with the short labels, values wrapped, while that leaves at
//   least MIN_VALUE_COLUMNS_BESIDE columns for them;
// - else under the logo, with the long labels if the widest line fits the
//   terminal with them, the short ones otherwise, values wrapped where needed.
report_layout plan_layout(const report_state& state, int32_t terminal_width);

// Writes the report laid out as planned (see the two functions below).
void print_report_layout(const report_state& state, const report_layout& layout);

// Writes the report: an empty line, max(logo height, field lines) lines with the
// shorter block centred against the taller, and an empty line. A value longer
// than the columns its line leaves of `text_space` continues on the next lines
// under its first character; each such line is a field line like the others.
void print_logo_and_fields(const report_state& state, uint32_t longest_label_width,
                           int32_t text_space, const label_table& labels);

// Writes the report with the fields under the logo: an empty line, the logo's
// rows cut at `columns`, the field lines from column 0 wrapped to `columns`, and
// an empty line.
void print_logo_above_fields(const report_state& state, uint32_t longest_label_width,
                             int32_t columns, const label_table& labels);

}  // namespace wafertop
