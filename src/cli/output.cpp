#include "cli/output.hpp"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wafertop {
namespace {

constexpr std::size_t FLUSH_THRESHOLD = 1 << 16;
constexpr int STDOUT_FD = 1;
constexpr int STDERR_FD = 2;

// The reason a write failed, in the system's words, kept without allocating.
struct write_failure {
  bool failed = false;
  char text[256] = {};
};

#ifdef _WIN32
// The C runtime's descriptors stay in text mode, so a "\n" reaches a file as
// "\r\n", as it does for every console program there.
long write_some(int fd, std::string_view bytes) {
  const auto count = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
  _doserrno = 0;
  SetLastError(0);
  return _write(fd, bytes.data(), count);
}

// The C runtime reports a pipe closed by its reader as "Invalid argument", or
// as a write of no bytes; Windows' own message says what happened.
void describe(long n, write_failure& failure) {
  const int error = n < 0 && errno != 0 ? errno : EIO;
  const DWORD code = n < 0 ? static_cast<DWORD>(_doserrno) : GetLastError();
  DWORD length = 0;
  if (code != 0)
    length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                            code, 0, failure.text, sizeof failure.text, nullptr);
  if (length == 0) {
    std::snprintf(failure.text, sizeof failure.text, "%s", std::strerror(error));
    return;
  }
  // One line without its full stop, like the C library's texts.
  while (length > 0 && std::strchr(" .\r\n", failure.text[length - 1]) != nullptr)
    --length;
  failure.text[length] = '\0';
}
#else
long write_some(int fd, std::string_view bytes) {
  return ::write(fd, bytes.data(), bytes.size());
}

void describe(long n, write_failure& failure) {
  std::snprintf(failure.text, sizeof failure.text, "%s",
                std::strerror(n < 0 && errno != 0 ? errno : EIO));
}
#endif

// Writes all of bytes; false, with the reason in `failure`, when a write fails.
bool write_fd(int fd, std::string_view bytes, write_failure& failure) {
  while (!bytes.empty()) {
    const long n = write_some(fd, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // a write of no bytes makes no progress either
      describe(n, failure);
      failure.failed = true;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Standard output stops at its first failed write: what follows would be a
// report with a hole in it. A failure on standard error has no one to tell.
class fd_sink final : public stream_sink {
 public:
  void write_out(std::string_view bytes) override {
    if (!out_failure.failed) write_fd(STDOUT_FD, bytes, out_failure);
  }
  void write_err(std::string_view bytes) override {
    write_failure ignored;
    write_fd(STDERR_FD, bytes, ignored);
  }

  write_failure out_failure;
};

fd_sink default_sink;
stream_sink* active_sink = &default_sink;
std::string out_buffer;
// Set on a thread whose output a walk over the processors holds back.
thread_local held_output* holder = nullptr;

// Most texts fit here, formatted without an allocation.
using stack_text = char[512];

// Formats into `small` as far as it holds; the whole text's length, or
// negative after a formatting error. `args` stays usable.
__attribute__((format(printf, 2, 0))) int format_on_stack(stack_text& small, const char* fmt,
                                                          va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  return n;
}

bool fits_on_stack(int length) {
  return static_cast<std::size_t>(length) < sizeof(stack_text);
}

// The text of `length` characters formatted in a string of its own.
__attribute__((format(printf, 1, 0))) std::string format_on_heap(const char* fmt, va_list args,
                                                                 std::size_t length) {
  std::string text(length + 1, '\0');
  std::vsnprintf(text.data(), text.size(), fmt, args);
  text.resize(length);
  return text;
}

}  // namespace

std::string vformat_text(const char* fmt, va_list args) {
  stack_text small;
  const int n = format_on_stack(small, fmt, args);
  if (n < 0) return {};
  if (fits_on_stack(n)) return std::string(small, static_cast<std::size_t>(n));
  return format_on_heap(fmt, args, static_cast<std::size_t>(n));
}

std::string format_text(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = vformat_text(fmt, args);
  va_end(args);
  return text;
}

void out_write(std::string_view bytes) {
  if (holder != nullptr) {
    holder->out(bytes);
    return;
  }
  out_buffer.append(bytes);
  if (out_buffer.size() >= FLUSH_THRESHOLD) flush_stdout();
}

// A line that fits on the stack is formatted there and goes to the buffer
// without a string of its own: the raw dump writes thousands, and the walk's
// threads share one allocator.
void out_printf(const char* fmt, ...) {
  stack_text small;
  va_list args;
  va_start(args, fmt);
  const int n = format_on_stack(small, fmt, args);
  if (n >= 0 && fits_on_stack(n)) {
    out_write(std::string_view(small, static_cast<std::size_t>(n)));
  } else if (n >= 0) {
    out_write(format_on_heap(fmt, args, static_cast<std::size_t>(n)));
  }
  va_end(args);
}

void flush_stdout() {
  if (holder != nullptr || out_buffer.empty()) return;
  active_sink->write_out(out_buffer);
  out_buffer.clear();
}

void err_write(std::string_view bytes) {
  if (holder != nullptr) {
    holder->err(bytes);
    return;
  }
  flush_stdout();
  active_sink->write_err(bytes);
}

const char* stdout_write_failure() {
  return default_sink.out_failure.failed ? default_sink.out_failure.text : nullptr;
}

stream_sink* set_stream_sink(stream_sink* sink) {
  flush_stdout();
  stream_sink* previous = active_sink;
  active_sink = sink != nullptr ? sink : &default_sink;
  return previous == &default_sink ? nullptr : previous;
}

void held_output::release() {
  std::size_t written = 0;
  for (const auto& [at, text] : err_) {
    out_write(std::string_view(out_).substr(written, at - written));
    written = at;
    err_write(text);
  }
  out_write(std::string_view(out_).substr(written));
  out_.clear();
  err_.clear();
}

holding_output::holding_output(held_output& held) : previous_(holder) {
  holder = &held;
}

holding_output::~holding_output() {
  holder = previous_;
}

void stop_holding_output() {
  holder = nullptr;
}

}  // namespace wafertop
