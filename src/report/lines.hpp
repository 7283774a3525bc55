#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "arch/x86/cpu_record.hpp"
#include "report/model.hpp"

// The table of report lines: one row per line, saying what the line is called,
// when it is shown and how its text comes from the facts. The model builder
// and the printer walk it; a new line is one row here, its text producer in
// fields.hpp and, when its facts are new, one member of report_facts.
namespace wafertop {

// What a line's text is made from: the report's facts, and on x86 for the
// names the uarch layer produces (name, microarchitecture, technology) the
// record its producers read (null on AArch64, whose facts hold those names).
struct line_source {
  const report_facts& facts;
  const cpu_record* cpu;
  bool full_cpu_name = false;
};

struct report_line {
  report_field_kind kind;
  std::string_view long_label;
  std::string_view short_label;
  // The line's place among the producers: the texts are asked for in this
  // order, so the diagnostics some of them write keep one order.
  std::size_t text_step;
  // Whether the line applies, given the facts and the text it obtained.
  bool (*shown)(const report_facts& facts, const std::optional<std::string>& text);
  // The text; absent when the producer failed or the line is left out.
  std::optional<std::string> (*text)(const line_source& source);
};

// Every line, in report order: row i is the line of kind i.
std::span<const report_line> report_lines();

// The rows in the order their texts are produced.
std::span<const report_line* const> lines_in_text_order();

}  // namespace wafertop
