#pragma once

#include <map>
#include <string>
#include <vector>

#include "report/logo.hpp"

// Small text helpers for comparing what the program printed.
namespace wafertop::test {

// The lines of a text, without their newlines.
std::vector<std::string> lines_of(const std::string& text);

// The text as a terminal shows it: the escape sequences ("\x1b[...m") and
// carriage returns removed.
std::string without_escapes(const std::string& text);

// The value of every line of a report, by its label ("Cores:", "L2 Size:",
// ...); a line the report has not is absent.
std::map<std::string, std::string> report_values(const std::string& report);

// A dump with its block `first` moved to the front and the blocks numbered
// again from 0, so that the program starts on that processor.
std::string dump_starting_at(const std::string& dump, std::size_t first);

// A whole file, as bytes; empty when it cannot be read.
std::string read_file(const std::string& path);

// The art of a catalogue entry, row by row, as the legacy style prints it
// (the markups left out).
std::vector<std::string> legacy_logo_rows(logo_id id);

}  // namespace wafertop::test
