#include "platform/dump_reader.hpp"

#include "platform/dump_text.hpp"
#include "platform/file_reading.hpp"
#include "platform/linux_dump.hpp"
#include "platform/x86_dump.hpp"

namespace wafertop {

// Up to the first line longer than the bound, where the text ends being a dump.
dump_kind kind_of_dump(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    if (line.size() > MAX_DUMP_LINE) break;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (is_line(line, "system:")) return dump_kind::linux_system;
    at = end + 1;
  }
  return dump_kind::x86_cpuid;
}

std::optional<recorded_machine> parse_dump(std::string_view text, std::string& error) {
  return kind_of_dump(text) == dump_kind::linux_system ? read_linux_dump(text, error)
                                                       : read_x86_dump(text, error);
}

std::optional<recorded_machine> read_dump_file(const std::string& path, std::string& error) {
  // Read to its end, or to the first line longer than any dump has (an endless
  // input without a newline is refused at once): that line is where the dump
  // ends being one, kept one byte over the bound for the reader to explain.
  std::string text;
  std::size_t line_length = 0;
  const auto take = [&text, &line_length](std::string_view piece) {
    const std::size_t newline = piece.rfind('\n');
    line_length =
        newline == std::string_view::npos ? line_length + piece.size() : piece.size() - newline - 1;
    text.append(piece);
    if (line_length <= MAX_DUMP_LINE) return true;
    text.resize(text.size() - (line_length - MAX_DUMP_LINE - 1));
    return false;
  };
  std::string read_error;
  if (!read_file_pieces(path, MAX_DUMP_BYTES, take, read_error) && line_length <= MAX_DUMP_LINE) {
    error = read_error;
    return std::nullopt;
  }
  std::string parse_error;
  std::optional<recorded_machine> m = parse_dump(text, parse_error);
  if (!m) error = (path == "-" ? std::string("standard input") : path) + ": " + parse_error;
  return m;
}

std::string dump_body(const recorded_machine& m) {
  std::string out;
  if (m.architecture == machine_architecture::x86_64) {
    append_x86_blocks(out, m);
  } else {
    append_linux_dump_body(out, m);
  }
  return out;
}

}  // namespace wafertop
