/*
 * Turns file contents into single dump lines and back, and takes rows apart into tokens. Writing
 * goes from append_file_line through append_escaped, which drops one final newline, to
 * append_escaped_text; unescape_file_content reverses the escapes but cannot bring that newline
 * back. Token functions that take the view by reference advance it past what they accept. After a
 * false the view may already be partly consumed, so a caller that wants to try another token must
 * keep its own copy.
 */
#include "platform/dump_text.hpp"

#include <algorithm>
#include <charconv>

namespace wafertop {
namespace {

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The caller must have checked is_hex_digit: any other character falls through to the last line
// and gives a meaningless number.
unsigned hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

bool starts_with_0x(std::string_view s) {
  return s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
}

// The escape of the bytes that stand for themselves after a backslash.
struct named_escape {
  char byte;
  char name;
};

// Read in both directions, so bytes and names must each stay unique. No name may be 'x', because
// unescape_file_content looks here before it tries "\xHH".
constexpr named_escape NAMED_ESCAPES[] = {
    {'\\', '\\'},
    {'\n', 'n'},
    {'\t', 't'},
    {'\0', '0'},
};

const named_escape* escape_of_byte(char c) {
  for (const named_escape& e : NAMED_ESCAPES)
    if (e.byte == c) return &e;
  return nullptr;
}

const named_escape* escape_named(char c) {
  for (const named_escape& e : NAMED_ESCAPES)
    if (e.name == c) return &e;
  return nullptr;
}

constexpr std::string_view CPU_DIRECTORY = "/sys/devices/system/cpu/cpu";

}  // namespace

std::string line_error(std::size_t line_no, std::string_view cause) {
  std::string error = "line " + std::to_string(line_no) + ": ";
  error += cause;
  return error;
}

bool is_line(std::string_view line, std::string_view word) {
  return dump_token::trim_right(dump_token::trim_left(line)) == word;
}

std::string escape_file_content(std::string_view bytes) {
  std::string out;
  append_escaped(out, bytes);
  return out;
}

void append_escaped(std::string& out, std::string_view bytes) {
  // Just one newline goes: "a\n\n" is stored as "a\n" in escaped form, while "a" and "a\n" give
  // the same line.
  if (!bytes.empty() && bytes.back() == '\n') bytes.remove_suffix(1);
  append_escaped_text(out, bytes);
}

std::string escape_text(std::string_view bytes) {
  std::string out;
  append_escaped_text(out, bytes);
  return out;
}

void append_escaped_text(std::string& out, std::string_view bytes) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (const named_escape* e = escape_of_byte(bytes[i])) {
      out += '\\';
      out += e->name;
      continue;
    }
    // Unsigned, because a negative char would index HEX out of its range below; byte 0xE9 gives
    // HEX[14] and HEX[9], "\xE9".
    const auto c = static_cast<unsigned char>(bytes[i]);
    const bool last_blank = c == ' ' && i + 1 == bytes.size();
    // A carriage return falls under this too, so read_dump_lines cannot mistake one that ends the
    // content for part of the line end.
    if (c < 0x20 || c >= 0x7F || last_blank) {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
}

std::optional<std::string> unescape_file_content(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      out += escaped[i];
      continue;
    }
    if (++i == escaped.size()) return std::nullopt;
    if (const named_escape* e = escape_named(escaped[i])) {
      out += e->byte;
      continue;
    }
    // The bound is tested before the digits are read: in "\x4" i is 1 and i + 2 equals the size 3,
    // so the text is refused.
    if (escaped[i] != 'x' || i + 2 >= escaped.size() || !is_hex_digit(escaped[i + 1]) ||
        !is_hex_digit(escaped[i + 2]))
      return std::nullopt;
    out += static_cast<char>(hex_value(escaped[i + 1]) << 4 | hex_value(escaped[i + 2]));
    i += 2;
  }
  return out;
}

std::string file_line(std::string_view path, std::string_view bytes) {
  std::string line;
  append_file_line(line, path, bytes);
  line.pop_back();
  return line;
}

void append_file_line(std::string& out, std::string_view path, std::string_view bytes) {
  out += "  file ";
  out += path;
  out += ": ";
  // Taken after the ": ", so an unchanged size means that nothing was stored, which also happens
  // for a file holding a single newline.
  const std::size_t content = out.size();
  append_escaped(out, bytes);
  if (out.size() == content) out.pop_back();  // an empty file: "  file <path>:"
  out += '\n';
}

std::optional<std::size_t> processor_directory_of(std::string_view path) {
  if (!path.starts_with(CPU_DIRECTORY)) return std::nullopt;
  path.remove_prefix(CPU_DIRECTORY.size());
  std::size_t k = 0;
  auto [ptr, ec] = std::from_chars(path.data(), path.data() + path.size(), k);
  const std::size_t digits = static_cast<std::size_t>(ptr - path.data());
  // A leading zero is refused so that each K has one spelling: "cpu0/" gives 0, "cpu07/" nothing.
  // Names such as "cpufreq/" fail in from_chars, which finds no digit.
  if (ec != std::errc() || (digits > 1 && path.front() == '0')) return std::nullopt;
  if (digits == path.size() || path[digits] != '/') return std::nullopt;
  return k;
}

namespace dump_token {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trim_left(std::string_view s) {
  while (!s.empty() && is_blank(s.front()))
    s.remove_prefix(1);
  return s;
}

std::string_view trim_right(std::string_view s) {
  while (!s.empty() && is_blank(s.back()))
    s.remove_suffix(1);
  return s;
}

bool blanks(std::string_view& s) {
  const std::size_t before = s.size();
  s = trim_left(s);
  return s.size() != before;
}

bool hex32(std::string_view& s, uint32_t& value, std::size_t min_digits) {
  if (s.size() < 3 || !starts_with_0x(s)) return false;
  s.remove_prefix(2);
  // Eight digits at most, so the value cannot overflow. A ninth is caught by the final test:
  // "0x123456789" reads 0x12345678, then sees the 9 and fails.
  const char* end = s.data() + std::min<std::size_t>(s.size(), 8);
  auto [ptr, ec] = std::from_chars(s.data(), end, value, 16);
  if (ec != std::errc() || static_cast<std::size_t>(ptr - s.data()) < min_digits) return false;
  s.remove_prefix(static_cast<std::size_t>(ptr - s.data()));
  return s.empty() || !is_hex_digit(s.front());
}

bool hex64(std::string_view& s, uint64_t& value) {
  constexpr std::size_t DIGITS = 16;
  if (s.size() < 2 + DIGITS || !starts_with_0x(s)) return false;
  value = 0;
  for (std::size_t i = 2; i < 2 + DIGITS; ++i) {
    if (!is_hex_digit(s[i])) return false;
    value = (value << 4) | hex_value(s[i]);
  }
  s.remove_prefix(2 + DIGITS);
  return s.empty() || !is_hex_digit(s.front());
}

bool count_with_unit(std::string_view s, std::string_view unit, uint32_t& value) {
  if (!blanks(s)) return false;
  // For an unsigned type from_chars takes no minus sign and reports overflow, so 4294967296 is
  // refused, not wrapped.
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || value == 0) return false;
  s.remove_prefix(static_cast<std::size_t>(ptr - s.data()));
  return blanks(s) && s == unit;
}

bool block_header(std::string_view s, long long& n) {
  // These characters are dropped without being compared; the caller must already know what the
  // line starts with.
  s.remove_prefix(std::min<std::size_t>(s.size(), 3));  // "CPU"
  if (!blanks(s) || s.empty() || s.back() != ':') return false;
  s.remove_suffix(1);
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // The number must reach right up to the colon: "CPU 12:" gives 12, "CPU 12 :" is refused.
  return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace dump_token

}  // namespace wafertop
