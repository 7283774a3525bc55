#pragma once

#include <cstdint>

// Warnings, errors and internal errors on standard error; the verbosity switch;
// the failed-allocation handler; two small integer helpers.
namespace wafertop {

inline constexpr const char* STRING_UNKNOWN = "Unknown";
inline constexpr int MESSAGE_BUFFER_SIZE = 4096;

void set_verbosity(bool verbose);
bool verbose_enabled();

// "[WARNING]: %s\n", only in verbose mode; nothing is formatted otherwise.
void report_warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// "[WARNING]: %s\n" in every mode of verbosity: for a condition that qualifies
// what the output says rather than one the program works around.
void report_warning_always(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// "[ERROR]: %s\n", always.
void report_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// An error line followed by the request to report the problem.
void report_internal_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Ends a run: flushes standard output and answers the exit status, which is 1
// after "[ERROR]: Failed writing to standard output: %s" when a write on it
// failed (a full disk, a closed descriptor, a reader gone with SIGPIPE ignored).
int finish_output(int status);

// Makes a failed allocation end the program with "[ERROR]: malloc failed: ..."
// and status 1 (std::set_new_handler).
void install_allocation_failure_handler();

// "true" or "false", for messages.
constexpr const char* bool_text(bool b) {
  return b ? "true" : "false";
}

constexpr int32_t max_int(int32_t a, int32_t b) {
  return a > b ? a : b;
}
constexpr int32_t min_int(int32_t a, int32_t b) {
  return a < b ? a : b;
}

}  // namespace wafertop
