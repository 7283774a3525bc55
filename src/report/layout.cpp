#include "report/layout.hpp"

#include <algorithm>
#include <cstdint>

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "report/lines.hpp"
#include "report/style.hpp"
#include "report/wrap.hpp"

namespace wafertop {
namespace {

label_table make_labels(bool long_form) {
  label_table table{};
  for (const report_line& line : report_lines())
    table[static_cast<std::size_t>(line.kind)] = long_form ? line.long_label : line.short_label;
  return table;
}

std::string_view label_of(const label_table& labels, report_field_kind kind) {
  const auto index = static_cast<std::size_t>(kind);
  return index < labels.size() ? labels[index] : std::string_view{};
}

// "$C1", "$C2", "$C3" write art colour 1-3, "$CR" the reset text; p moves past it.
void print_art_markup(std::string& out, const report_state& state, std::size_t& p) {
  const std::string_view art = state.logo.art;
  const char selector = p + 2 < art.size() ? art[p + 2] : '\0';
  if (selector == 'R') out += state.reset;
  if (selector >= '1' && selector <= '3')
    out += state.logo.art_colors[static_cast<std::size_t>(selector - '1')];
  p = std::min(p + 3, art.size());
}

// One cell of a block logo: '#', '@' and '%' are a blank in background colour
// 1, 2 or 3.
void append_block_cell(std::string& out, const report_state& state, char c) {
  constexpr std::string_view block_chars = "#@%";
  const std::size_t color = block_chars.find(c);
  if (color == std::string_view::npos) {
    out += c;
    return;
  }
  out += state.logo.art_colors[color];
  out += ' ';
  out += state.reset;
}

// The next art row, from position p on: its `width` visible characters, of
// which only the first `visible` are written; p ends past the whole row.
void append_art_row(std::string& out, const report_state& state, std::size_t& p, int32_t visible) {
  const logo_record& logo = state.logo;
  const std::string_view art = logo.art;
  for (int32_t column = 0; column < logo.width && p < art.size(); ++column) {
    const bool shown = column < visible;
    if (art[p] == '$') {
      if (logo.draw_as_blocks || !shown)
        p = std::min(p + 3, art.size());
      else
        print_art_markup(out, state, p);
      if (p >= art.size()) break;
    }
    const char c = art[p++];
    if (!shown) continue;
    if (logo.draw_as_blocks && c != ' ')
      append_block_cell(out, state, c);
    else
      out += c;
  }
  out += state.reset;
}

std::string_view cut(std::string_view text, int64_t columns) {
  return text.substr(0, static_cast<std::size_t>(
                            std::clamp<int64_t>(columns, 0, static_cast<int64_t>(text.size()))));
}

void append_coloured(std::string& out, const report_state& state, std::size_t color,
                     std::string_view text) {
  out += state.logo.text_colors[color];
  out += text;
  out += state.reset;
}

// The lines of one field in `space` columns. The label and the value's first
// piece share the first line; the rest of a value too long for its columns
// follows on lines of its own, under its first character. When the space holds
// no column for a value after the labels, the label is cut at the edge and the
// value follows from column 0. The colour escapes are written in any case.
void append_field_lines(std::vector<std::string>& lines, const report_state& state,
                        const report_field& field, uint32_t longest_label_width, int32_t space,
                        const label_table& labels) {
  const std::string_view label = label_of(labels, field.kind);
  const int64_t value_column = int64_t{longest_label_width} + 1;
  const int64_t value_space = space - value_column;
  const bool shown = field.value && space > 0;
  const bool beside_label = shown && value_space > 0;
  std::vector<std::string_view> pieces;
  if (shown)
    pieces = wrap_value(*field.value, static_cast<std::size_t>(beside_label ? value_space : space));

  std::string& first = lines.emplace_back();
  append_coloured(first, state, 0, cut(label, space));
  const std::size_t indent = beside_label ? static_cast<std::size_t>(value_column) : 0;
  if (beside_label) first.append(indent - std::min(indent, label.size()), ' ');
  std::size_t next = 0;
  append_coloured(first, state, 1, beside_label ? pieces[next++] : std::string_view{});
  for (; next < pieces.size(); ++next) {
    std::string& line = lines.emplace_back(indent, ' ');
    append_coloured(line, state, 1, pieces[next]);
  }
}

// a - b, held in 32 bits.
int32_t difference(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} - b, INT32_MIN, INT32_MAX));
}

std::vector<std::string> field_lines(const report_state& state, uint32_t longest_label_width,
                                     int32_t space, const label_table& labels) {
  std::vector<std::string> lines;
  lines.reserve(state.fields.size() + 4);
  for (const report_field& field : state.fields)
    append_field_lines(lines, state, field, longest_label_width, space, labels);
  return lines;
}

}  // namespace

const label_table long_labels = make_labels(true);
const label_table short_labels = make_labels(false);

report_state new_report_state(art_style requested) {
  report_state state;
  state.style = resolve_style(requested);
  return state;
}

void add_field(report_state& state, report_field field) {
  const auto count = static_cast<uint32_t>(state.fields.size());
  if (count >= MAX_REPORT_FIELDS) {
    report_internal_error("Set %d attributes, while max value is %d!", static_cast<int>(count) + 1,
                          static_cast<int>(MAX_REPORT_FIELDS));
    return;
  }
  state.fields.push_back(std::move(field));
}

uint32_t longest_label(const report_state& state, const label_table& labels) {
  std::size_t longest = 0;
  for (const report_field& field : state.fields)
    if (field.value) longest = std::max(longest, label_of(labels, field.kind).size());
  return static_cast<uint32_t>(longest);
}

uint32_t longest_line(const report_state& state, uint32_t longest_label_width) {
  std::size_t longest = 0;
  for (const report_field& field : state.fields)
    if (field.value)
      longest = std::max(longest, std::size_t{longest_label_width} + 1 + field.value->size());
  return static_cast<uint32_t>(longest);
}

uint32_t widest_field_line(const report_state& state, uint32_t longest_label_width,
                           const label_table& labels) {
  std::size_t widest = 0;
  for (const report_field& field : state.fields)
    widest =
        std::max(widest, field.value ? std::size_t{longest_label_width} + 1 + field.value->size()
                                     : label_of(labels, field.kind).size());
  return static_cast<uint32_t>(widest);
}

report_layout plan_layout(const report_state& state, int32_t terminal_width) {
  const uint32_t long_width = longest_label(state, long_labels);
  const uint32_t short_width = longest_label(state, short_labels);
  // Beside a logo of width 0 the lines still start after one blank.
  const int32_t beside_space = difference(terminal_width, max_int(state.logo.width, 1));

  report_layout beside{field_placement::BESIDE, &long_labels, long_width, beside_space};
  if (!logo_fits(terminal_width, state.logo, longest_line(state, long_width))) {
    beside.labels = &short_labels;
    beside.label_width = short_width;
  }
  if (beside_space >= 0 &&
      int64_t{widest_field_line(state, beside.label_width, *beside.labels)} <= beside_space)
    return beside;

  beside.labels = &short_labels;
  beside.label_width = short_width;
  if (int64_t{beside_space} - (int64_t{short_width} + 1) >= MIN_VALUE_COLUMNS_BESIDE) return beside;

  const int32_t columns = max_int(terminal_width, 1);
  if (int64_t{widest_field_line(state, long_width, long_labels)} <= columns)
    return {field_placement::BELOW, &long_labels, long_width, columns};
  return {field_placement::BELOW, &short_labels, short_width, columns};
}

void print_report_layout(const report_state& state, const report_layout& layout) {
  if (layout.placement == field_placement::BELOW)
    print_logo_above_fields(state, layout.label_width, layout.text_space, *layout.labels);
  else
    print_logo_and_fields(state, layout.label_width, layout.text_space, *layout.labels);
}

void print_logo_and_fields(const report_state& state, uint32_t longest_label_width,
                           int32_t text_space, const label_table& labels) {
  const std::vector<std::string> text = field_lines(state, longest_label_width, text_space, labels);
  const int32_t height = state.logo.height;
  const int32_t width = state.logo.width;
  const auto count = static_cast<int32_t>(text.size());
  // The shorter block is centred, the smaller half of the difference above it
  // (the division rounds toward zero): a taller logo has its text from row
  // `up` on, a taller text its logo from row -up on.
  const int32_t up = (height - count) / 2;
  const int32_t lines = max_int(height, count);

  std::string out = "\n";
  std::size_t p = 0;
  std::size_t next_line = 0;
  for (int32_t n = 0; n < lines; ++n) {
    const bool art_row = up > 0 || (n + up >= 0 && n + up < height);
    const bool text_row = up < 0 || (n >= up && n < count + up);
    if (art_row)
      append_art_row(out, state, p, width);
    else
      out.append(static_cast<std::size_t>(max_int(width, 1)), ' ');
    if (text_row && next_line < text.size()) out += text[next_line++];
    out += '\n';
  }
  out += '\n';
  out_write(out);
}

void print_logo_above_fields(const report_state& state, uint32_t longest_label_width,
                             int32_t columns, const label_table& labels) {
  std::string out = "\n";
  std::size_t p = 0;
  for (int32_t row = 0; row < state.logo.height; ++row) {
    append_art_row(out, state, p, columns);
    out += '\n';
  }
  for (const std::string& line : field_lines(state, longest_label_width, columns, labels)) {
    out += line;
    out += '\n';
  }
  out += '\n';
  out_write(out);
}

}  // namespace wafertop
