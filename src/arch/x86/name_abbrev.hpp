#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "arch/x86/cpu_record.hpp"

namespace wafertop {

// The name for the "Name:" line: Intel brand strings shortened (unless
// full_name), AMD names as they are.
std::string get_str_cpu_name(cpu_vendor vendor, const std::string& name, bool full_name);

// The shortened Intel name ("Failed to abbreviate CPU name" and the name as it
// is when it cannot be shortened); other vendors' names as they are.
std::string get_abbreviated_cpu_name(cpu_vendor vendor, const std::string& name);

// The same without a diagnostic: nothing when an Intel name cannot be shortened.
std::optional<std::string> short_cpu_name(cpu_vendor vendor, const std::string& name);

// "Intel(R) Core(TM) i7-4790K CPU @ 4.00GHz" becomes "Intel Core i7-4790K",
// and a name with neither "@" nor "GHz", "12th Gen Intel(R) Core(TM) i9-12900K",
// becomes "Intel Core i9-12900K". Returns false, leaving the name as it was,
// when the name lacks "Intel(R)", or has a frequency but no "(" after the mark,
// no ")" after that or no "@" after that.
bool abbreviate_intel_name(std::string& name);

}  // namespace wafertop
