#include "cli/output.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

namespace wafertop {
namespace {

constexpr std::size_t FLUSH_THRESHOLD = 1 << 16;
constexpr int STDOUT_FD = 1;
constexpr int STDERR_FD = 2;

#ifdef _WIN32
// The C runtime's descriptors stay in text mode, so a "\n" reaches a file as
// "\r\n", as it does for every console program there.
long write_some(int fd, std::string_view bytes) {
  const auto count = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
  return _write(fd, bytes.data(), count);
}
#else
long write_some(int fd, std::string_view bytes) {
  return ::write(fd, bytes.data(), bytes.size());
}
#endif

// Writes all of bytes; answers 0, or the error number of the failed write.
int write_fd(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long n = write_some(fd, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno != 0 ? errno : EIO;
    if (n == 0) return EIO;  // no progress: never loop on it
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Standard output stops at its first failed write: what follows would be a
// report with a hole in it. Standard error has no one left to tell.
class fd_sink final : public stream_sink {
 public:
  void write_out(std::string_view bytes) override {
    if (out_error == 0) out_error = write_fd(STDOUT_FD, bytes);
  }
  void write_err(std::string_view bytes) override { write_fd(STDERR_FD, bytes); }

  int out_error = 0;
};

fd_sink default_sink;
stream_sink* active_sink = &default_sink;
std::string out_buffer;

}  // namespace

std::string vformat_text(const char* fmt, va_list args) {
  char small[512];
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return {};
  const auto len = static_cast<std::size_t>(n);
  if (len < sizeof small) return std::string(small, len);
  std::string text(len + 1, '\0');
  std::vsnprintf(text.data(), text.size(), fmt, args);
  text.resize(len);
  return text;
}

std::string format_text(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = vformat_text(fmt, args);
  va_end(args);
  return text;
}

void out_write(std::string_view bytes) {
  out_buffer.append(bytes);
  if (out_buffer.size() >= FLUSH_THRESHOLD) flush_stdout();
}

void out_printf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  out_write(vformat_text(fmt, args));
  va_end(args);
}

void flush_stdout() {
  if (out_buffer.empty()) return;
  active_sink->write_out(out_buffer);
  out_buffer.clear();
}

void err_write(std::string_view bytes) {
  flush_stdout();
  active_sink->write_err(bytes);
}

int stdout_write_error() {
  return default_sink.out_error;
}

stream_sink* set_stream_sink(stream_sink* sink) {
  flush_stdout();
  stream_sink* previous = active_sink;
  active_sink = sink != nullptr ? sink : &default_sink;
  return previous == &default_sink ? nullptr : previous;
}

stream_capture::stream_capture() : previous_(set_stream_sink(this)) {}

stream_capture::~stream_capture() {
  set_stream_sink(previous_);
}

const std::string& stream_capture::out() {
  flush_stdout();
  return out_;
}

}  // namespace wafertop
