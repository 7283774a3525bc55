#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

// The program's two output streams. Standard output is collected in one buffer
// and written in large blocks; every diagnostic line on standard error first
// flushes what standard output holds, so the two keep their order when they go
// to the same file.
namespace wafertop {

// Where the bytes finally go; tests install one that keeps them.
class stream_sink {
 public:
  virtual ~stream_sink() = default;
  virtual void write_out(std::string_view bytes) = 0;
  virtual void write_err(std::string_view bytes) = 0;
};

// printf-style formatting into a std::string (vsnprintf semantics).
std::string format_text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat_text(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

// Standard output, buffered.
void out_write(std::string_view bytes);
void out_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void flush_stdout();
// Why the first write on standard output that failed did (the system's text),
// or nullptr while none has. Once one failed, standard output writes nothing more.
const char* stdout_write_failure();

// One complete line (or lines) on standard error, written at once.
void err_write(std::string_view bytes);

// Replaces the sink; returns the previous one. nullptr restores the file descriptors.
stream_sink* set_stream_sink(stream_sink* sink);

}  // namespace wafertop
