#pragma once

#include <string>
#include <string_view>

// Text helpers the architectures' name rules share.
namespace wafertop {

// Removes every occurrence of the pattern, looked for in the text as it stood
// before the call (removing "ab" from "aabb" leaves "ab").
std::string& remove_all_occurrences(std::string& text, std::string_view pattern);

}  // namespace wafertop
