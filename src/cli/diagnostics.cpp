/*
 * Formats messages in stack buffers and hands each finished line to err_write. One process-wide
 * verbosity switch decides whether ordinary warnings appear; errors ignore it. finish_output
 * settles the exit status, and the allocation handler ends the program through it too.
 */
#include "cli/diagnostics.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "build_config.hpp"
#include "cli/output.hpp"

namespace wafertop {
namespace {

int verbosity = 0;

// Formats into the fixed message buffer (longer messages are cut at 4095
// characters) and writes "<prefix>message\n" as one line.
void emit(const char* prefix, const char* fmt, va_list args) __attribute__((format(printf, 2, 0)));
void emit(const char* prefix, const char* fmt, va_list args) {
  char buffer[MESSAGE_BUFFER_SIZE];
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
  // No allocation here: this also reports a failed allocation.
  char line[MESSAGE_BUFFER_SIZE + 16];
  // The 16 extra bytes hold the longest prefix (11 characters), the newline and the terminator, so
  // even a message cut at 4095 characters keeps its newline.
  const int n = std::snprintf(line, sizeof line, "%s%s\n", prefix, buffer);
  // snprintf returns the length the full text would have had, hence the clamp to what the buffer
  // holds.
  if (n > 0)
    err_write(std::string_view(line, std::min(static_cast<std::size_t>(n), sizeof line - 1)));
}

[[noreturn]] void allocation_failed() {
  // Saved first because the calls below may change errno; ENOMEM stands in when it is 0.
  const int saved = errno != 0 ? errno : ENOMEM;
  stop_holding_output();
  report_error("malloc failed: %s", std::strerror(saved));
  // A new-handler that returned without freeing memory would be called again by operator new, so
  // this one exits.
  std::exit(finish_output(1));
}

}  // namespace

void set_verbosity(bool verbose) {
  verbosity = verbose ? 1 : 0;
}

bool verbose_enabled() {
  return verbosity == 1;
}

void report_warning(const char* fmt, ...) {
  if (verbosity != 1) return;
  va_list args;
  va_start(args, fmt);
  emit("[WARNING]: ", fmt, args);
  va_end(args);
}

void report_warning_always(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  emit("[WARNING]: ", fmt, args);
  va_end(args);
}

void report_error(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  emit("[ERROR]: ", fmt, args);
  va_end(args);
}

void report_internal_error(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  emit("[ERROR]: ", fmt, args);
  va_end(args);
  char line[MESSAGE_BUFFER_SIZE];
  const int n = std::snprintf(line, sizeof line,
                              "Please, create a new issue with this error message and the output "
                              "of 'wafertop --debug' on %s\n",
                              build::ISSUE_URL);
  if (n > 0)
    err_write(std::string_view(line, std::min(static_cast<std::size_t>(n), sizeof line - 1)));
}

int finish_output(int status) {
  // Flushing comes first so that a failure on text still buffered is seen by the check below.
  flush_stdout();
  const char* failure = stdout_write_failure();
  if (failure == nullptr) return status;
  report_error("Failed writing to standard output: %s", failure);
  return 1;
}

void install_allocation_failure_handler() {
  std::set_new_handler(allocation_failed);
}

}  // namespace wafertop
