#include "platform/dump_reader.hpp"

#include "platform/cpuid_dump.hpp"
#include "platform/dump_text.hpp"
#include "platform/file_reading.hpp"
#include "platform/system_dump.hpp"

namespace wafertop {

// Up to the first line longer than the bound, where the text ends being a dump.
dump_kind kind_of_dump(std::string_view text) {
  bool system = false;
  std::string beyond_the_bound;
  read_dump_lines(
      text,
      [&system](std::size_t, std::string_view line) {
        system = system || is_line(line, "system:");
        return std::optional<std::string>();
      },
      beyond_the_bound);
  return system ? dump_kind::linux_system : dump_kind::x86_cpuid;
}

std::optional<recorded_machine> parse_dump(std::string_view text, std::string& error) {
  return kind_of_dump(text) == dump_kind::linux_system ? read_system_dump(text, error)
                                                       : read_cpuid_dump(text, error);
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

}  // namespace wafertop
