#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The checks every recorded machine of an architecture gets: its whole report
// against the checked file, and the raw dump's round trip.
namespace wafertop::test {

// Each dump's report, checked by eye and kept as tests/data/expected/<folder>/
// <dump>.txt (and .err where it writes any), as a pipe gets it; status 0.
// WAFERTOP_UPDATE_EXPECTED=1 writes them anew.
void expect_whole_reports(const std::vector<std::filesystem::path>& dumps,
                          const std::string& folder);

// What the raw dump of a dump replays to (the report, JSON, the debug report,
// a narrow report) is what the dump replays to, and the raw dump of that raw
// dump is the raw dump again.
void expect_raw_round_trips(const std::vector<std::filesystem::path>& dumps);

}  // namespace wafertop::test
