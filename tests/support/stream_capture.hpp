#pragma once

#include <string>
#include <string_view>

#include "cli/output.hpp"

namespace wafertop {

// Collects both streams while it lives, each on its own.
class stream_capture final : public stream_sink {
 public:
  stream_capture() : previous_(set_stream_sink(this)) {}
  ~stream_capture() override { set_stream_sink(previous_); }
  stream_capture(const stream_capture&) = delete;
  stream_capture& operator=(const stream_capture&) = delete;

  void write_out(std::string_view bytes) override { out_.append(bytes); }
  void write_err(std::string_view bytes) override { err_.append(bytes); }
  // Flushes the buffer first, so everything written so far is seen.
  const std::string& out() {
    flush_stdout();
    return out_;
  }
  const std::string& err() const { return err_; }

 private:
  stream_sink* previous_;
  std::string out_;
  std::string err_;
};

}  // namespace wafertop
