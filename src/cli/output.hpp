#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// What one thread wrote on both streams while it was held back, in the order
// it was written.
class held_output {
 public:
  void out(std::string_view bytes) { out_.append(bytes); }
  void err(std::string_view bytes) { err_.emplace_back(out_.size(), bytes); }
  // Writes it all as it would have been written then: each diagnostic after
  // the standard output that came before it. Leaves it empty.
  void release();

 private:
  std::string out_;
  // Each diagnostic with the length standard output had reached before it.
  std::vector<std::pair<std::size_t, std::string>> err_;
};

// While it lives, what the calling thread writes on either stream goes into
// `held` instead; other threads write as before.
class holding_output {
 public:
  explicit holding_output(held_output& held);
  ~holding_output();
  holding_output(const holding_output&) = delete;
  holding_output& operator=(const holding_output&) = delete;

 private:
  held_output* previous_;
};

// Ends holding on the calling thread, for a message that must reach the
// stream now (the program is about to end).
void stop_holding_output();

}  // namespace wafertop
