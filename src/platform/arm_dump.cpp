/*
 * Parses the text of an AArch64 dump into an arm_dump, and writes file contents in the escaped
 * form the parser reads back. Text enters through feed, and take_line sends each line to the
 * preamble, system or block handler according to system_seen_ and block_open_; classify then picks
 * the case. The first failure stays in error_ and stops further input. finish comes last: it takes
 * a final line without a newline, closes the open block and moves the result out, so one parser
 * serves one dump.
 */
#include "platform/arm_dump.hpp"

#include <charconv>

#include "platform/dump_reader.hpp"
#include "platform/line_splitter.hpp"

namespace wafertop {
namespace {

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

// Tells whether at least one blank was there, so a caller can demand a separator and not merely
// allow one.
bool take_blanks(std::string_view& s) {
  const std::size_t before = s.size();
  s = trim_left(s);
  return s.size() != before;
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The caller has checked c with is_hex_digit: the last return takes anything that is left for an
// upper-case digit.
unsigned hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

// "0x" and exactly 16 hexadecimal digits from the front of s: a value cut
// short is malformed, not a smaller value.
bool take_hex64(std::string_view& s, uint64_t& value) {
  constexpr std::size_t DIGITS = 16;
  if (s.size() < 2 + DIGITS || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
  value = 0;
  for (std::size_t i = 2; i < 2 + DIGITS; ++i) {
    if (!is_hex_digit(s[i])) return false;
    // Sixteen digits of four bits fill the 64 bits exactly, so no digit is shifted out at the top.
    value = (value << 4) | hex_value(s[i]);
  }
  s.remove_prefix(2 + DIGITS);
  // A seventeenth digit makes the number malformed; it is not left over for the caller to find.
  return s.empty() || !is_hex_digit(s.front());
}

// Blanks, a decimal number of 1 to 2^32 - 1, blanks and `unit`, to the end.
bool take_count(std::string_view s, std::string_view unit, uint32_t& value) {
  if (!take_blanks(s)) return false;
  // For an unsigned value from_chars takes no sign, and it reports a number above 2^32 - 1 as an
  // error.
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || value == 0) return false;
  s.remove_prefix(static_cast<std::size_t>(ptr - s.data()));
  // The unit must be all that is left: " 3000 MHz" passes with unit "MHz", while " 3000MHz" fails
  // for want of a blank and " 3000 MHz x" for the extra text.
  return take_blanks(s) && s == unit;
}

// "CPU <n>:" -> n
bool parse_block_header(std::string_view s, std::size_t& n) {
  // Needs a line classify has called a block: its first three characters are then "CPU", with a
  // blank behind them.
  s.remove_prefix(3);
  if (!take_blanks(s) || s.empty() || s.back() != ':') return false;
  s.remove_suffix(1);
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // The number must reach right up to the colon, so "CPU 3 :" and "CPU 3x:" are both refused.
  return ec == std::errc() && ptr == s.data() + s.size();
}

// What the start of a line says it is. Whether that kind may stand where it was found is for the
// handler of the current state to decide; lines of kind other are skipped in all states.
enum class line_kind : uint8_t {
  file,
  smbios,
  hwcap,
  sve_vl,
  sme_vl,
  measured,
  x86_row,
  register_row,
  block,
  other,
};

struct line_prefix {
  std::string_view prefix;
  line_kind kind;
  std::string_view what;  // in a reason
};

// Matched literally and with case, hence two rows each for the hexadecimal prefix and for the
// blank after CPU. The rows come before the register names in classify.
constexpr line_prefix LINE_PREFIXES[] = {
    {"file ", line_kind::file, "file line"},
    {"smbios processor version:", line_kind::smbios, "smbios processor version line"},
    {"hwcap:", line_kind::hwcap, "hwcap line"},
    {"sve vector length:", line_kind::sve_vl, "sve vector length line"},
    {"sme vector length:", line_kind::sme_vl, "sme vector length line"},
    {"measured frequency:", line_kind::measured, "measured frequency line"},
    {"0x", line_kind::x86_row, "x86 CPUID row"},
    {"0X", line_kind::x86_row, "x86 CPUID row"},
    {"CPU ", line_kind::block, "processor block"},
    {"CPU\t", line_kind::block, "processor block"},
};

// reg means something only when kind is register_row; for other kinds it keeps its default.
struct classified {
  line_kind kind = line_kind::other;
  std::string_view what;
  arm_register reg = ARM_MIDR_EL1;  // of a register row
};

// What a line (blanks at its start removed) is.
classified classify(std::string_view line) {
  for (const line_prefix& p : LINE_PREFIXES)
    if (line.starts_with(p.prefix)) return {p.kind, p.what};
  // A register row is known by the exact name before its first colon, so the row of a register
  // missing from ARM_REGISTERS comes out as other and is skipped, not refused.
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos)
    if (const auto r = arm_register_named(line.substr(0, colon)))
      return {line_kind::register_row, "register row", *r};
  return {};
}

// The lines whose text runs to the end of the line exactly.
bool keeps_trailing_blanks(line_kind k) {
  // Trimming these two would change the text they store; for the other kinds blanks at the end
  // carry no meaning.
  return k == line_kind::file || k == line_kind::smbios;
}

constexpr std::string_view CPU_DIRECTORY = "/sys/devices/system/cpu/cpu";

// The text after "<label>:": nothing, or a blank and the rest.
std::optional<std::string_view> text_after_label(std::string_view s) {
  // An empty rest is a valid, empty text. Otherwise just the one separating blank is removed, and
  // further blanks belong to the text.
  if (s.empty()) return s;
  if (s.front() != ' ') return std::nullopt;
  return s.substr(1);
}

}  // namespace

// "/sys/devices/system/cpu/cpu12/topology/core_id" gives 12.
// "/sys/devices/system/cpu/cpufreq/boost" gives nothing, since no digit follows the common start.
std::optional<std::size_t> processor_directory_of(std::string_view path) {
  if (!path.starts_with(CPU_DIRECTORY)) return std::nullopt;
  path.remove_prefix(CPU_DIRECTORY.size());
  std::size_t k = 0;
  auto [ptr, ec] = std::from_chars(path.data(), path.data() + path.size(), k);
  const std::size_t digits = static_cast<std::size_t>(ptr - path.data());
  // A leading zero is refused, so "cpu07/" is not taken for processor 7, but "cpu0/" is valid.
  if (ec != std::errc() || (digits > 1 && path.front() == '0')) return std::nullopt;
  if (digits == path.size() || path[digits] != '/') return std::nullopt;
  return k;
}

std::string escape_file_content(std::string_view bytes) {
  // Content "8" and content "8\n" are both stored as 8; of "8\n\n" one newline remains and is
  // written as an escape. A reader cannot tell the first two apart.
  if (!bytes.empty() && bytes.back() == '\n') bytes.remove_suffix(1);
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // As unsigned char, bytes from 0x80 up stay positive, which the range test and the index c >>
    // 4 into HEX both need.
    const auto c = static_cast<unsigned char>(bytes[i]);
    switch (c) {
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\0':
        out += "\\0";
        continue;
      default:
        break;
    }
    // Only the very last blank is written as "\x20"; blanks elsewhere stay as they are.
    const bool last_blank = c == ' ' && i + 1 == bytes.size();
    if (c < 0x20 || c >= 0x7F || last_blank) {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Undoes escape_file_content except for the newline removed there. A new escape has to be added to
// both functions, or dumps no longer read back.
std::optional<std::string> unescape_file_content(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      out += escaped[i];
      continue;
    }
    // Steps to the character after the backslash, and fails if there is none.
    if (++i == escaped.size()) return std::nullopt;
    switch (escaped[i]) {
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      case 'x':
        // Both digits must lie inside the text: in "\x4" i is 1 and i + 2 equals the size 3, so it
        // is refused.
        if (i + 2 >= escaped.size() || !is_hex_digit(escaped[i + 1]) ||
            !is_hex_digit(escaped[i + 2]))
          return std::nullopt;
        // "\x4A" gives 4 << 4 | 10 = 74, the letter J.
        out += static_cast<char>(hex_value(escaped[i + 1]) << 4 | hex_value(escaped[i + 2]));
        // Leaves i on the second digit, for the loop's ++i to step past.
        i += 2;
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

// The path is written without escaping, so it must not contain ": ", where take_file would split
// it too early.
std::string file_line(std::string_view path, std::string_view bytes) {
  std::string line = "  file ";
  line += path;
  line += ':';
  const std::string escaped = escape_file_content(bytes);
  if (!escaped.empty()) {
    line += ' ';
    line += escaped;
  }
  return line;
}

// line_no_ counts the lines already taken: this names the line being handled, or the last one when
// called from finish.
std::string arm_dump_parser::at_line() const {
  return " at line " + std::to_string(line_no_);
}

// Keeps the first reason and drops later ones; returning false lets a caller fail in a single
// return statement.
bool arm_dump_parser::fail(const std::string& reason) {
  if (error_.empty()) error_ = reason;
  return false;
}

bool arm_dump_parser::feed(std::string_view piece) {
  if (!error_.empty()) return false;
  const split_result r = split_lines(partial_, piece, MAX_ARM_DUMP_LINE,
                                     [this](std::string_view line) { return take_line(line); });
  // The overlong line has not been counted by take_line, hence the + 1.
  if (r == split_result::too_long) return fail(line_too_long(line_no_ + 1, MAX_ARM_DUMP_LINE));
  return r == split_result::ok;
}

bool arm_dump_parser::take_line(std::string_view text) {
  // Counted before any check, so that every reason built below names this line.
  ++line_no_;
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const std::string_view line = trim_left(text);
  if (trim_right(line) == "system:") {
    if (system_seen_) return fail("second system: line" + at_line());
    if (!preamble_error_.empty()) return fail(preamble_error_);
    system_seen_ = true;
    return true;
  }
  if (!system_seen_) return take_preamble_line(line);
  // Once the first block is open there is no way back to the system's lines, since a block is
  // closed only for the next one or at the end.
  return block_open_ ? take_block_line(line) : take_system_line(line);
}

// Before "system:" the version line, the name, the header and the rule, as
// in any dump; the lines of an AArch64 dump's body are out of place there.
bool arm_dump_parser::take_preamble_line(std::string_view line) {
  const classified c = classify(line);
  // Remembered instead of failed: whether the line is out of place is not known until "system:"
  // comes.
  if (c.kind != line_kind::other && preamble_error_.empty())
    preamble_error_ = std::string(c.what) + " before system:" + at_line();
  return true;
}

bool arm_dump_parser::take_system_line(std::string_view line) {
  const classified c = classify(line);
  if (!keeps_trailing_blanks(c.kind)) line = trim_right(line);
  // Without a colon, npos + 1 wraps to 0 and rest is the whole line. The kinds that use rest have
  // a colon in their prefix.
  const std::string_view rest = line.substr(std::min(line.size(), line.find(':') + 1));
  switch (c.kind) {
    case line_kind::file:
      return take_file(line);
    case line_kind::block:
      return open_block(line);
    case line_kind::hwcap: {
      if (dump_.hwcaps) return fail("second hwcap line" + at_line());
      std::string_view s = rest;
      arm_hwcaps h;
      // Both values are required, and h reaches dump_ only when the whole line has matched.
      if (!take_blanks(s) || !take_hex64(s, h.hwcap) || !take_blanks(s) ||
          !take_hex64(s, h.hwcap2) || !s.empty())
        return fail("malformed hwcap line" + at_line());
      dump_.hwcaps = h;
      return true;
    }
    case line_kind::sve_vl:
    case line_kind::sme_vl: {
      // A reference to the chosen field, so the duplicate check and the assignment below serve
      // both lengths.
      std::optional<uint32_t>& vl =
          c.kind == line_kind::sve_vl ? dump_.sve_vl_bytes : dump_.sme_vl_bytes;
      if (vl) return fail("second " + std::string(c.what) + at_line());
      uint32_t bytes = 0;
      if (!take_count(rest, "bytes", bytes))
        return fail("malformed " + std::string(c.what) + at_line());
      vl = bytes;
      return true;
    }
    case line_kind::smbios: {
      if (dump_.smbios_processor_version) return fail("second " + std::string(c.what) + at_line());
      const auto text = text_after_label(rest);
      // An empty text gives a version that is present but empty, which differs from having no such
      // line.
      auto version = text ? unescape_file_content(*text) : std::nullopt;
      if (!version) return fail("malformed " + std::string(c.what) + at_line());
      dump_.smbios_processor_version = std::move(*version);
      return true;
    }
    case line_kind::x86_row:
      return fail("x86 CPUID row in an AArch64 dump" + at_line());
    case line_kind::register_row:
    case line_kind::measured:
      return fail(std::string(c.what) + " outside a processor block" + at_line());
    case line_kind::other:
      return true;
  }
  return true;
}

// The system's own facts are refused here, so they must all stand before the first processor
// block.
bool arm_dump_parser::take_block_line(std::string_view line) {
  const classified c = classify(line);
  if (!keeps_trailing_blanks(c.kind)) line = trim_right(line);
  switch (c.kind) {
    case line_kind::file:
      return take_file(line);
    case line_kind::block:
      return open_block(line);
    case line_kind::register_row:
      return take_register(line, c.reg);
    case line_kind::measured:
      return take_measured(line);
    case line_kind::x86_row:
      return fail("x86 CPUID row in an AArch64 dump" + at_line());
    case line_kind::hwcap:
    case line_kind::sve_vl:
    case line_kind::sme_vl:
    case line_kind::smbios:
      return fail(std::string(c.what) + " outside system:" + at_line());
    case line_kind::other:
      return true;
  }
  return true;
}

bool arm_dump_parser::take_register(std::string_view line, arm_register r) {
  // Reached only with a block open, so back() exists and is that block's processor.
  std::optional<uint64_t>& slot = dump_.processors.back().registers[r];
  if (slot)
    return fail("register " + std::string(ARM_REGISTERS[r].name) + " given twice" + at_line());
  // classify matched the name up to the colon, so the value starts one past it: at 9 for
  // "MIDR_EL1:".
  std::string_view s = line.substr(ARM_REGISTERS[r].name.size() + 1);
  uint64_t value = 0;
  if (!take_blanks(s) || !take_hex64(s, value) || !s.empty())
    return fail("malformed register row" + at_line());
  slot = value;
  return true;
}

bool arm_dump_parser::take_measured(std::string_view line) {
  uint32_t mhz = 0;
  if (!take_count(line.substr(line.find(':') + 1), "MHz", mhz))
    return fail("malformed frequency line" + at_line());
  dump_.processors.back().measured_mhz = mhz;  // as in the x86 dump, the last one wins
  return true;
}

bool arm_dump_parser::take_file(std::string_view line) {
  line.remove_prefix(std::string_view("file ").size());
  std::string_view path;
  std::optional<std::string_view> escaped;
  // The first ": " separates, and later ones belong to the content: "/a: b: c" gives path "/a" and
  // content "b: c".
  if (const std::size_t sep = line.find(": "); sep != std::string_view::npos) {
    path = line.substr(0, sep);
    escaped = line.substr(sep + 2);
  } else if (!line.empty() && line.back() == ':') {
    // An empty file has no blank after its colon: "/a:" gives path "/a" and empty content.
    path = line.substr(0, line.size() - 1);
    escaped = std::string_view();
  }
  if (!escaped || path.empty() || path.front() != '/')
    return fail("malformed file line" + at_line());
  auto content = unescape_file_content(*escaped);
  if (!content) return fail("malformed escape in a file's content" + at_line());
  if (block_open_) {
    const std::optional<std::size_t> k = processor_directory_of(path);
    if (!k)
      return fail("file outside /sys/devices/system/cpu/cpuK/ in a processor block" + at_line() +
                  " (the system's files stand under system:)");
    // The first file of a block fixes its K, and the others must agree. K need not be the block's
    // own number.
    if (block_cpu_ && *block_cpu_ != *k)
      return fail("file of cpu" + std::to_string(*k) + " in the block of cpu" +
                  std::to_string(*block_cpu_) + at_line());
    block_cpu_ = k;
  }
  if (dump_.files.size() >= MAX_ARM_DUMP_FILES)
    return fail("more than " + std::to_string(MAX_ARM_DUMP_FILES) + " files" + at_line());
  // emplace does not overwrite, and one map serves the system and all blocks, so a path may occur
  // once in the whole dump.
  if (!dump_.files.emplace(std::string(path), std::move(*content)).second)
    return fail("file given twice" + at_line());
  return true;
}

bool arm_dump_parser::open_block(std::string_view line) {
  std::size_t n = 0;
  if (!parse_block_header(line, n)) return fail("malformed processor line" + at_line());
  // Must come before emplace_back: close_block works on the last processor, which would then be
  // the new one.
  if (!close_block()) return false;
  const std::size_t expected = dump_.processors.size();
  // The number has to equal the count of blocks so far, which keeps block n at processors[n] and
  // refuses gaps and repeats.
  if (n != expected)
    return fail("processor " + std::to_string(n) + " out of order" + at_line() + " (expected " +
                std::to_string(expected) + ")");
  if (expected >= MAX_DUMP_PROCESSORS)
    return fail("more than " + std::to_string(MAX_DUMP_PROCESSORS) + " processors" + at_line());
  dump_.processors.emplace_back();
  block_open_ = true;
  block_cpu_.reset();
  return true;
}

// The block's K is that of its files, or n; no two blocks are one processor.
bool arm_dump_parser::close_block() {
  if (!block_open_) return true;
  const std::size_t n = dump_.processors.size() - 1;
  const std::size_t k = block_cpu_.value_or(n);
  dump_.processors.back().system_cpu = k;
  block_open_ = false;
  // A failed emplace leaves the earlier claim in place, so claim names the other block. If "CPU
  // 0:" holds files of cpu1 and "CPU 1:" holds none, both claim 1 and the second fails.
  const auto [claim, fresh] = claimed_.emplace(k, n);
  if (!fresh)
    return fail("CPU " + std::to_string(n) + ": and CPU " + std::to_string(claim->second) +
                ": are both cpu" + std::to_string(k) + " (block ending" + at_line() + ")");
  return true;
}

std::optional<arm_dump> arm_dump_parser::finish() {
  if (!error_.empty()) return std::nullopt;
  if (!partial_.empty()) {
    // Moved to a local, so the view given to take_line does not point into partial_ while that is
    // cleared.
    const std::string last = std::move(partial_);
    partial_.clear();
    if (!take_line(last)) return std::nullopt;
  }
  if (!system_seen_) return std::nullopt;
  // No header follows the last block, so its K is settled and checked here.
  if (!close_block()) return std::nullopt;
  if (dump_.processors.empty()) {
    fail("no processor block found");
    return std::nullopt;
  }
  return std::move(dump_);
}

std::optional<arm_dump> parse_arm_dump(std::string_view text, std::string& error) {
  arm_dump_parser parser;
  auto dump = parser.feed(text) ? parser.finish() : std::nullopt;
  // With no reason recorded, the cause is the missing "system:" line, and the text for it is
  // supplied here. On success the caller's error is left as it was.
  if (!dump) error = parser.error().empty() ? "no system: line found" : parser.error();
  return dump;
}

}  // namespace wafertop
