/*
 * Turns the text of a dump into one cpuid_table per processor. Each whole line goes through
 * take_line, which treats it as a row, a block header, a clock line or nothing; rows and clocks
 * gather in the open block until close_block moves them into blocks_. The first failure is final:
 * error_ keeps its reason, and feed and finish refuse from then on. finish comes last and once,
 * because it takes the unfinished last line and moves the tables out.
 */
#include "platform/dump_reader.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/file_reading.hpp"
#include "platform/line_splitter.hpp"

namespace wafertop {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

// Reads "0x" and min_digits to 8 hex digits from the front of s.
bool take_hex(std::string_view& s, uint32_t& value, std::size_t min_digits) {
  if (s.size() < 3 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
  s.remove_prefix(2);
  // Eight digits are the most that fit 32 bits. A ninth stays in s, and the check at the end then
  // refuses the number instead of cutting it short.
  const char* end = s.data() + std::min<std::size_t>(s.size(), 8);
  auto [ptr, ec] = std::from_chars(s.data(), end, value, 16);
  if (ec != std::errc() || static_cast<std::size_t>(ptr - s.data()) < min_digits) return false;
  s.remove_prefix(static_cast<std::size_t>(ptr - s.data()));
  return s.empty() || !std::isxdigit(static_cast<unsigned char>(s.front()));
}

// The result says whether at least one blank was there, so callers can demand a separator between
// fields.
bool take_blanks(std::string_view& s) {
  const std::size_t before = s.size();
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  return s.size() != before;
}

// A register is always written with 8 digits, so a row cut inside one is
// malformed, not a smaller value.
bool parse_row(std::string_view s, cpuid_row& row) {
  if (!take_hex(s, row.leaf, 1) || !take_blanks(s) || !take_hex(s, row.subleaf, 1)) return false;
  if (s.empty() || s.front() != ':') return false;
  s.remove_prefix(1);
  uint32_t* regs[] = {&row.regs.eax, &row.regs.ebx, &row.regs.ecx, &row.regs.edx};
  for (uint32_t* r : regs)
    if (!take_blanks(s) || !take_hex(s, *r, 8)) return false;
  return s.empty();
}

// "CPU <n>:" -> n
bool parse_block_header(std::string_view s, long long& n) {
  // take_line has already matched "CPU" and a blank; only the three letters go, so that
  // take_blanks still finds its blank. "CPU 12:" becomes "12" and must then be a number to its
  // last character.
  s.remove_prefix(3);
  if (!take_blanks(s) || s.empty() || s.back() != ':') return false;
  s.remove_suffix(1);
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// The lines that record a processor's clocks, and where each value goes.
struct frequency_line {
  std::string_view label;
  std::string_view unit;
  // A pointer to member, so one table entry names both the text to look for and the field that
  // take_frequency fills.
  std::optional<uint32_t> processor_frequencies::*value;
};

constexpr frequency_line FREQUENCY_LINES[] = {
    {"os max frequency:", "kHz", &processor_frequencies::os_max_khz},
    {"measured frequency:", "MHz", &processor_frequencies::measured_mhz},
};

const frequency_line* find_frequency_line(std::string_view line) {
  for (const frequency_line& f : FREQUENCY_LINES)
    if (line.starts_with(f.label)) return &f;
  return nullptr;
}

// "<label> N <unit>" with N a decimal number of 1 to 2^32 - 1.
bool parse_frequency(std::string_view s, const frequency_line& f, uint32_t& value) {
  s.remove_prefix(f.label.size());
  if (!take_blanks(s)) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // A number above 4294967295 ends here too, since from_chars reports it as out of range.
  if (ec != std::errc() || value == 0) return false;
  s.remove_prefix(static_cast<std::size_t>(ptr - s.data()));
  return take_blanks(s) && s == f.unit;
}

}  // namespace

bool dump_parser::fail(const std::string& reason) {
  // Keeps the first reason only. The result is false in every case, so a caller can fail and
  // return in one statement.
  if (error_.empty()) error_ = reason;
  return false;
}

bool dump_parser::feed(std::string_view piece) {
  if (!error_.empty()) return false;
  const split_result r = split_lines(partial_, piece, MAX_DUMP_LINE,
                                     [this](std::string_view line) { return take_line(line); });
  // The line that grew too long never reached take_line, which does the counting, hence the + 1.
  // For a stopped split, take_line has already recorded the reason.
  if (r == split_result::too_long) return fail(line_too_long(line_no_ + 1, MAX_DUMP_LINE));
  return r == split_result::ok;
}

bool dump_parser::take_line(std::string_view text) {
  ++line_no_;
  const std::string_view line = trim(text);
  if (line.starts_with("0x") || line.starts_with("0X")) {
    cpuid_row row;
    if (!parse_row(line, row))
      return fail("malformed CPUID row at line " + std::to_string(line_no_));
    block_open_ = true;  // rows before any block open processor 0
    rows_.push_back(row);
    ++row_count_;
    return true;
  }
  if (line.starts_with("CPU ") || line.starts_with("CPU\t")) return open_block(line);
  return take_frequency(line);
}

bool dump_parser::take_frequency(std::string_view line) {
  const frequency_line* f = find_frequency_line(line);
  if (f == nullptr) return true;
  uint32_t value = 0;
  if (!parse_frequency(line, *f, value))
    return fail("malformed frequency line at line " + std::to_string(line_no_));
  block_open_ = true;  // like a row, it opens processor 0 before any block
  frequencies_.*(f->value) = value;
  return true;
}

bool dump_parser::open_block(std::string_view line) {
  long long n = -1;
  if (!parse_block_header(line, n))
    return fail("malformed processor line at line " + std::to_string(line_no_));
  // Processors so far, the open one included, which is also the number the next header must carry.
  // With block 0 closed and block 1 open it is 2, so only "CPU 2:" is accepted.
  const std::size_t opened = blocks_.size() + (block_open_ ? 1 : 0);
  // Rows before the first block already opened processor 0.
  const bool continues_zero = n == 0 && !header_seen_ && opened == 1;
  header_seen_ = true;
  // The block stays open and keeps its rows. This happens for the first header only; a second "CPU
  // 0:" is out of order.
  if (continues_zero) return true;
  if (n != static_cast<long long>(opened))
    return fail("processor " + std::to_string(n) + " out of order at line " +
                std::to_string(line_no_) + " (expected " + std::to_string(opened) + ")");
  if (opened >= MAX_DUMP_PROCESSORS)
    return fail("more than " + std::to_string(MAX_DUMP_PROCESSORS) + " processors at line " +
                std::to_string(line_no_));
  // Must come before the flag is set, as close_block clears it. A header followed by no rows still
  // yields a table, an empty one, which keeps table index and processor number equal.
  close_block();
  block_open_ = true;
  return true;
}

void dump_parser::close_block() {
  if (!block_open_) return;
  blocks_.emplace_back(std::move(rows_));
  blocks_.back().set_frequencies(frequencies_);
  // Both start afresh, or a processor without clock lines would inherit those of the one before.
  rows_ = {};
  frequencies_ = {};
  block_open_ = false;
}

std::optional<std::vector<cpuid_table>> dump_parser::finish() {
  if (!error_.empty()) return std::nullopt;
  if (!partial_.empty()) {
    // A last line without a newline is still waiting in partial_. It moves to a local string that
    // outlives the view take_line gets.
    const std::string last = std::move(partial_);
    partial_.clear();
    if (!take_line(last)) return std::nullopt;
  }
  close_block();
  // Counts rows over all blocks: single blocks may be empty, but headers and clock lines alone
  // make no dump.
  if (row_count_ == 0) {
    fail("no CPUID rows found");
    return std::nullopt;
  }
  return std::move(blocks_);
}

std::optional<std::vector<cpuid_table>> parse_dump(std::string_view text, std::string& error) {
  dump_parser parser;
  auto tables = parser.feed(text) ? parser.finish() : std::nullopt;
  if (!tables) error = parser.error();
  return tables;
}

std::optional<std::vector<cpuid_table>> read_dump_file(const std::string& path,
                                                       std::string& error) {
  dump_parser parser;
  std::string read_error;
  const bool read = read_file_pieces(
      path, MAX_DUMP_BYTES, [&parser](std::string_view piece) { return parser.feed(piece); },
      read_error);
  auto tables = read ? parser.finish() : std::nullopt;
  if (tables) return tables;
  // An empty parser error means the reading itself failed, and read_error already names the file.
  // The parser's reasons know only line numbers, so the name is put in front of them.
  error = parser.error().empty()
              ? read_error
              : (path == "-" ? std::string("standard input") : path) + ": " + parser.error();
  return std::nullopt;
}

}  // namespace wafertop
