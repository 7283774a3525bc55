#pragma once

#include <string>
#include <string_view>

// Text helpers the architectures' name rules share.
namespace wafertop {

// Removes every occurrence of the pattern, looked for in the text as it stood
// before the call (removing "ab" from "aabb" leaves "ab").
std::string& remove_all_occurrences(std::string& text, std::string_view pattern);

// The text with its ASCII letters in upper or lower case.
std::string ascii_upper(std::string_view text);
std::string ascii_lower(std::string_view text);

// Whether two texts are equal, or the first starts with the second, ignoring
// ASCII case.
bool equals_ignoring_case(std::string_view a, std::string_view b);
bool starts_with_ignoring_case(std::string_view text, std::string_view start);

}  // namespace wafertop
