#pragma once

#include <string>
#include <vector>

// Small text helpers for comparing what the program printed.
namespace wafertop::test {

// The lines of a text, without their newlines.
std::vector<std::string> lines_of(const std::string& text);

// A whole file, as bytes; empty when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace wafertop::test
