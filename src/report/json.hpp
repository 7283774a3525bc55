#pragma once

#include <string>
#include <string_view>

#include "report/model.hpp"

// The report's facts as one JSON object, for scripts and inventories: the same
// fields as the report beside the logo, as numbers, counts and names instead
// of texts, and no logo, colour or escape sequence.
namespace wafertop {

// The object on one line, without the newline.
std::string render_json(const report_model& model);

// Writes the object and a newline.
void print_json_report(const report_model& model);

// A JSON string: the text between quotes, with '"', '\' and every byte
// outside printable ASCII escaped, so the object is ASCII whatever it holds.
std::string json_string(std::string_view text);

}  // namespace wafertop
