#pragma once

#include <string>
#include <string_view>

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"

namespace wafertop::test {

// Warnings shown while it lives.
struct verbose_scope {
  verbose_scope() { set_verbosity(true); }
  ~verbose_scope() { set_verbosity(false); }
  verbose_scope(const verbose_scope&) = delete;
  verbose_scope& operator=(const verbose_scope&) = delete;
};

// Both streams into one text, in the order they reach the sink, as when they
// are redirected to the same file.
class merged_capture final : public stream_sink {
 public:
  merged_capture() : previous_(set_stream_sink(this)) {}
  ~merged_capture() override { set_stream_sink(previous_); }
  merged_capture(const merged_capture&) = delete;
  merged_capture& operator=(const merged_capture&) = delete;

  void write_out(std::string_view bytes) override { both_.append(bytes); }
  void write_err(std::string_view bytes) override { both_.append(bytes); }
  const std::string& text() {
    flush_stdout();
    return both_;
  }

 private:
  stream_sink* previous_;
  std::string both_;
};

}  // namespace wafertop::test
