/*
 * Builds the report in two passes: texts are produced in the order of lines_in_text_order(), then
 * the fields are appended in the order of report_lines().
 */
#include "report/model.hpp"

#include <utility>

#include "report/lines.hpp"

namespace wafertop {
namespace {

// Every text in its producer's step, then the lines that apply in report order.
void add_fields(report_model& model, bool full_cpu_name) {
  const line_source source{model.facts, full_cpu_name};
  const std::span<const report_line> lines = report_lines();
  std::vector<std::optional<std::string>> texts(lines.size());
  // The pointer's distance from the start of the table is the line's index, so
  // lines_in_text_order() must point into the same table that report_lines() gives.
  for (const report_line* line : lines_in_text_order())
    if (stands_on(*line, model.facts))
      texts[static_cast<std::size_t>(line - lines.data())] = line->text(source);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const report_line& line = lines[i];
    if (stands_on(line, model.facts) && line.shown(model.facts, texts[i]))
      model.fields.push_back(report_field{line.kind, std::move(texts[i])});
  }
}

}  // namespace

report_model build_report_model(machine_facts facts, const display_options& display) {
  report_model model;
  // The facts move in before add_fields runs, because it reads them from the model.
  model.facts = std::move(facts);
  add_fields(model, display.full_cpu_name);
  return model;
}

const report_field* find_field(const report_model& model, report_field_kind kind) {
  for (const report_field& field : model.fields)
    if (field.kind == kind) return &field;
  return nullptr;
}

}  // namespace wafertop
