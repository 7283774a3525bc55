#include "report/layout.hpp"

#include <algorithm>

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "report/lines.hpp"
#include "report/style.hpp"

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

// The next `width` visible characters of the art, from position p on.
void append_art_row(std::string& out, const report_state& state, std::size_t& p) {
  const logo_record& logo = state.logo;
  const std::string_view art = logo.art;
  for (int32_t column = 0; column < logo.width && p < art.size(); ++column) {
    if (art[p] == '$') {
      if (logo.draw_as_blocks)
        p = std::min(p + 3, art.size());
      else
        print_art_markup(out, state, p);
      if (p >= art.size()) break;
    }
    const char c = art[p];
    if (logo.draw_as_blocks && c != ' ')
      append_block_cell(out, state, c);
    else
      out += c;
    ++p;
  }
  out += state.reset;
}

std::string_view cut(std::string_view text, int64_t columns) {
  return text.substr(0, static_cast<std::size_t>(
                            std::clamp<int64_t>(columns, 0, static_cast<int64_t>(text.size()))));
}

// Label, gap and value, cut in that order so that at most `text_space` columns
// are visible; the colour escapes are written in any case.
void append_field(std::string& out, const report_state& state, const report_field& field,
                  uint32_t longest_label_width, int32_t text_space, const label_table& labels) {
  const std::string_view label = label_of(labels, field.kind);
  const std::string_view value = field.value ? std::string_view{*field.value} : "";
  const auto label_length = static_cast<int64_t>(label.size());
  // A field without a value counts for no width, so its label may be the longest.
  const int64_t pad = field.value ? int64_t{longest_label_width} - label_length + 1 : 0;

  int64_t rem = std::max<int64_t>(0, text_space);
  out += state.logo.text_colors[0];
  out += cut(label, rem);
  out += state.reset;
  rem = std::max<int64_t>(0, rem - label_length);
  const int64_t gap = std::max<int64_t>(0, std::min(rem, pad));
  out.append(static_cast<std::size_t>(gap), ' ');
  rem = std::max<int64_t>(0, rem - gap);
  out += state.logo.text_colors[1];
  out += cut(value, rem);
  out += state.reset;
}

}  // namespace

const label_table long_labels = make_labels(true);
const label_table short_labels = make_labels(false);

report_state new_report_state(cpu_vendor vendor, art_style requested) {
  report_state state;
  state.vendor = vendor;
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

void print_logo_and_fields(const report_state& state, uint32_t longest_label_width,
                           int32_t text_space, const label_table& labels) {
  const int32_t height = state.logo.height;
  const int32_t width = state.logo.width;
  const auto count = static_cast<int32_t>(state.fields.size());
  // The shorter block is centred, the smaller half of the difference above it
  // (the division rounds toward zero).
  const int32_t up = (height - count) / 2;
  const int32_t lines = max_int(height, count);

  std::string out = "\n";
  std::size_t p = 0;
  std::size_t next_field = 0;
  for (int32_t n = 0; n < lines; ++n) {
    if (up > 0 || (n + up >= 0 && n + up < height))
      append_art_row(out, state, p);
    else
      out.append(static_cast<std::size_t>(max_int(width, 1)), ' ');
    if ((up < 0 || (n >= up && n < count + up)) && next_field < state.fields.size())
      append_field(out, state, state.fields[next_field++], longest_label_width, text_space, labels);
    out += '\n';
  }
  out += '\n';
  out_write(out);
}

}  // namespace wafertop
