#pragma once

#include <map>
#include <string>

#include "support/json.hpp"

// The report's lines as the JSON object says them, for the tests that hold the
// two together: each member written in the report's own form.
namespace wafertop::test {

// Every line of the report (label to value), rebuilt from the object; a line
// the report has not is absent.
std::map<std::string, std::string> lines_from(const json_value& o);

}  // namespace wafertop::test
