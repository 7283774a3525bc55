#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "machine/architecture_set.hpp"
#include "report/model.hpp"

// The table of report lines: one row per line, in report order, saying what
// the line is called, on which architectures it stands, when it is shown and
// how its text comes from the facts. The model builder and the printer walk
// it; a new line is one row here, its kind in model.hpp, its text producer in
// fields.hpp and, when its facts are new, one member of machine_facts.
namespace wafertop {

// What a line's text is made from.
struct line_source {
  const machine_facts& facts;
  bool full_cpu_name = false;
};

struct report_line {
  report_field_kind kind;
  std::string_view long_label;
  std::string_view short_label;
  architecture_set on;
  // The line's place among the producers: the texts are asked for in this
  // order, so the diagnostics some of them write keep one order. A new line
  // takes the next free step.
  std::size_t text_step;
  // Whether the line applies, given the facts and the text it obtained.
  bool (*shown)(const machine_facts& facts, const std::optional<std::string>& text);
  // The text; absent when the producer failed or the line is left out.
  std::optional<std::string> (*text)(const line_source& source);
};

// Every line, in report order.
std::span<const report_line> report_lines();

// Whether the line stands on the machine's architecture.
bool stands_on(const report_line& line, const machine_facts& facts);

// The row of a kind.
const report_line& report_line_of(report_field_kind kind);

// The rows in the order their texts are produced.
std::span<const report_line* const> lines_in_text_order();

}  // namespace wafertop
