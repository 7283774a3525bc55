#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What every dump format shares: its lines, read by one function with one
// bound, one way of saying what is wrong with one of them, the escaped text of
// file contents, and the tokens of its rows.
namespace wafertop {

// Far above any real dump (8192 logical processors take 10 to 45 MB), and small
// enough that reading a hostile file ends quickly in little memory.
inline constexpr std::size_t MAX_DUMP_BYTES = std::size_t{128} << 20;
// A /proc/cpuinfo of a 192-core machine is some 60 KB.
inline constexpr std::size_t MAX_DUMP_LINE = std::size_t{1} << 20;
inline constexpr std::size_t MAX_DUMP_PROCESSORS = 65536;

// "line N: <cause>", the one form in which a reader says what is wrong.
std::string line_error(std::size_t line_no, std::string_view cause);

// Hands each line of `text` to take(line_no, line), numbered from 1, without its
// '\n' and one carriage return before it; the last line needs no '\n'. take
// answers the cause of a malformed line, or nothing. False with `error` set at
// the first malformed line or the first longer than MAX_DUMP_LINE bytes.
template <typename Take>
bool read_dump_lines(std::string_view text, Take&& take, std::string& error) {
  std::size_t line_no = 0;
  while (!text.empty()) {
    ++line_no;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.size() > MAX_DUMP_LINE) {
      error = line_error(line_no, "longer than " + std::to_string(MAX_DUMP_LINE) + " bytes");
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::optional<std::string> cause = take(line_no, line)) {
      error = line_error(line_no, *cause);
      return false;
    }
  }
  return true;
}

// A whole dump through a reader of its kind: each line to reader.take(line),
// then reader.finish(cause) for what the lines make; a cause of the whole
// stands at the last line, where the dump ends.
template <typename Reader>
auto read_dump_with(Reader& reader, std::string_view text, std::string& error)
    -> decltype(reader.finish(error)) {
  std::size_t last_line = 1;  // an empty dump's one line is empty
  if (!read_dump_lines(
          text,
          [&reader, &last_line](std::size_t line_no, std::string_view line) {
            last_line = line_no;
            return reader.take(line);
          },
          error))
    return {};
  std::string cause;
  auto made = reader.finish(cause);
  if (!made) error = line_error(last_line, cause);
  return made;
}

// Whether a line, blanks around it removed, is `word`.
bool is_line(std::string_view line, std::string_view word);

// A file's bytes as a dump line stores them: one trailing newline removed;
// "\\", "\n", "\t" and "\0" for a backslash, a newline, a tab and a NUL byte;
// "\xHH" (upper-case hexadecimal) for any other byte below 0x20, from 0x7F up,
// and for a blank ending the content.
std::string escape_file_content(std::string_view bytes);
void append_escaped(std::string& out, std::string_view bytes);
// The same escapes for a text that stands for itself, a final newline
// included (the SMBIOS processor version line).
std::string escape_text(std::string_view bytes);
void append_escaped_text(std::string& out, std::string_view bytes);
// The bytes an escaped content stands for (hexadecimal digits of either case);
// nothing for any other backslash sequence or a backslash ending the text.
std::optional<std::string> unescape_file_content(std::string_view escaped);
// "  file <path>: <escaped bytes>", or "  file <path>:" for empty content; no
// newline.
std::string file_line(std::string_view path, std::string_view bytes);
// The same line and its newline, at the end of `out`.
void append_file_line(std::string& out, std::string_view path, std::string_view bytes);

// K of a path under /sys/devices/system/cpu/cpuK/; nothing for any other path.
std::optional<std::size_t> processor_directory_of(std::string_view path);

// The tokens of rows, each taken from the front of `s`.
namespace dump_token {

bool is_blank(char c);
std::string_view trim_left(std::string_view s);
std::string_view trim_right(std::string_view s);
// At least one blank (space or tab).
bool blanks(std::string_view& s);
// "0x" and min_digits to 8 hexadecimal digits, not followed by another.
bool hex32(std::string_view& s, uint32_t& value, std::size_t min_digits);
// "0x" and exactly 16 hexadecimal digits, not followed by another: a value cut
// short is malformed, not a smaller value.
bool hex64(std::string_view& s, uint64_t& value);
// The whole of `s`: blanks, a decimal number of 1 to 2^32 - 1, blanks, `unit`.
bool count_with_unit(std::string_view s, std::string_view unit, uint32_t& value);
// "CPU <n>:" (blanks between) -> n, of any sign.
bool block_header(std::string_view s, long long& n);

}  // namespace dump_token

}  // namespace wafertop
