#pragma once

#include <string>
#include <string_view>

#include "probe/cpu_record.hpp"

namespace wafertop {

// The name for the "Name:" line: Intel brand strings are shortened in the
// record (unless full_name), AMD names are shown as they are.
const std::string& get_str_cpu_name(cpu_record& cpu, bool full_name);

// Shortens an Intel name in the record ("Failed to abbreviate CPU name" when it
// cannot be shortened); other vendors' names stay. Returns the record's name.
const std::string& get_abbreviated_cpu_name(cpu_record& cpu);

// "Intel(R) Core(TM) i7-4790K CPU @ 4.00GHz" becomes "Intel Core i7-4790K".
// Returns false, leaving the name as it was, when the name lacks "Intel(R)", a
// "(" after it, a ")" after that or an "@" after that.
bool abbreviate_intel_name(std::string& name);

// Removes every occurrence of the pattern, looked for in the text as it stood
// before the call (removing "ab" from "aabb" leaves "ab").
std::string& remove_all_occurrences(std::string& text, std::string_view pattern);

}  // namespace wafertop
