/*
 * Reads a text dump of CPUID rows and clock lines into one record per processor, and writes such
 * rows and blocks back as text. The reader takes a line at a time, gathers rows and clocks for the
 * open block, and moves them into the machine when the next block header or the end of input
 * closes it. A malformed line yields a cause, while a line of no known kind is passed over.
 */
#include "platform/cpuid_dump.hpp"

#include <cctype>

#include "platform/dump_text.hpp"

namespace wafertop {
namespace {

using namespace dump_token;

std::string_view trim(std::string_view s) {
  // The cast is needed because isspace is undefined for negative char values, which bytes from
  // 0x80 up can be.
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

// A register is always written with 8 digits, so a row cut inside one is
// malformed, not a smaller value.
bool parse_row(std::string_view s, cpuid_row& row) {
  // The helpers consume what they match from the front of s, so the order of the calls is the
  // order of the fields in the row.
  if (!hex32(s, row.leaf, 1) || !blanks(s) || !hex32(s, row.subleaf, 1)) return false;
  if (s.empty() || s.front() != ':') return false;
  s.remove_prefix(1);
  uint32_t* regs[] = {&row.regs.eax, &row.regs.ebx, &row.regs.ecx, &row.regs.edx};
  for (uint32_t* r : regs)
    if (!blanks(s) || !hex32(s, *r, 8)) return false;
  // Text left over after the fourth register makes the row malformed.
  return s.empty();
}

// The lines that record a processor's clocks, and where each value goes.
struct frequency_line {
  std::string_view label;
  std::string_view unit;
  // A pointer to member, so that one routine can store either clock in the open block's
  // frequencies_.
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

using cause = std::optional<std::string>;

// The reader's state between lines.
class cpuid_dump_reader {
 public:
  cause take(std::string_view text);
  std::optional<recorded_machine> finish(std::string& error);

 private:
  cause take_row(std::string_view line);
  cause take_frequency(const frequency_line& f, std::string_view line);
  cause open_block(std::string_view line);
  void close_block();

  // Holds closed blocks only; the open one lives in rows_ and frequencies_ until close_block.
  recorded_machine machine_;
  std::vector<cpuid_row> rows_;        // of the open block, in the order read
  processor_frequencies frequencies_;  // of the open block
  bool block_open_ = false;
  bool header_seen_ = false;
  // Counts rows over the whole dump, not per block; finish uses it to tell a dump without any
  // CPUID data.
  std::size_t row_count_ = 0;
};

cause cpuid_dump_reader::take(std::string_view text) {
  // Trimming drops the indentation and a carriage return at the end, so the prefix tests below
  // work on the bare line.
  const std::string_view line = trim(text);
  if (line.starts_with("0x") || line.starts_with("0X")) return take_row(line);
  if (line.starts_with("CPU ") || line.starts_with("CPU\t")) return open_block(line);
  if (const frequency_line* f = find_frequency_line(line)) return take_frequency(*f, line);
  return std::nullopt;
}

cause cpuid_dump_reader::take_row(std::string_view line) {
  cpuid_row row;
  if (!parse_row(line, row)) return "malformed CPUID row";
  block_open_ = true;  // rows before any block open processor 0
  rows_.push_back(row);
  ++row_count_;
  return std::nullopt;
}

cause cpuid_dump_reader::take_frequency(const frequency_line& f, std::string_view line) {
  uint32_t value = 0;
  if (!count_with_unit(line.substr(f.label.size()), f.unit, value))
    return "malformed frequency line";
  block_open_ = true;  // like a row, it opens processor 0 before any block
  // A second line with the same label in a block replaces the earlier value.
  frequencies_.*(f.value) = value;
  return std::nullopt;
}

cause cpuid_dump_reader::open_block(std::string_view line) {
  long long n = -1;
  if (!block_header(line, n)) return "malformed processor line";
  // The number the next block must have: closed blocks plus the open one. With CPU 0 closed and
  // CPU 1 open it is 2.
  const std::size_t opened = machine_.processors.size() + (block_open_ ? 1 : 0);
  // Rows before the first block already opened processor 0.
  const bool continues_zero = n == 0 && !header_seen_ && opened == 1;
  // Set after continues_zero is worked out, so only the first header can adopt the rows read
  // before it; a repeated "CPU 0:" is reported as out of order.
  header_seen_ = true;
  if (continues_zero) return std::nullopt;
  if (n != static_cast<long long>(opened))
    return "processor " + std::to_string(n) + " out of order (expected " + std::to_string(opened) +
           ")";
  if (opened >= MAX_DUMP_PROCESSORS)
    return "more than " + std::to_string(MAX_DUMP_PROCESSORS) + " processors";
  // The open block is stored only after the new header has passed its checks.
  close_block();
  block_open_ = true;
  return std::nullopt;
}

void cpuid_dump_reader::close_block() {
  if (!block_open_) return;
  recorded_processor& p = machine_.processors.emplace_back();
  // The new entry is already in the vector, so its own index is the size less one.
  p.system_cpu = machine_.processors.size() - 1;
  p.cpuid = cpuid_table(std::move(rows_));
  p.clocks = frequencies_;
  // Both are reset so that the next block starts empty and does not inherit rows or a clock from
  // this one.
  rows_ = {};
  frequencies_ = {};
  block_open_ = false;
}

std::optional<recorded_machine> cpuid_dump_reader::finish(std::string& error) {
  // No header follows the last block, so it has to be closed here.
  close_block();
  if (row_count_ == 0) {
    error = "no CPUID rows found";
    return std::nullopt;
  }
  return std::move(machine_);
}

// Writes " 0x" and `value` in upper-case hex, at least `digits` (at most 8)
// digits, as "%.*X" does, at `at`; returns the end.
char* put_hex(char* at, uint32_t value, int digits) {
  constexpr char HEX[] = "0123456789ABCDEF";
  int n = 1;
  // Counts the digits needed: 0 takes one, 0x123 takes three even when two are asked for. Testing
  // n < 8 first keeps the shift below 32 bits.
  while (n < 8 && (value >> (4 * n)) != 0)
    ++n;
  if (n < digits) n = digits;
  *at++ = ' ';
  *at++ = '0';
  *at++ = 'x';
  for (int d = n - 1; d >= 0; --d)
    *at++ = HEX[(value >> (4 * d)) & 0xF];
  return at;
}

}  // namespace

std::optional<recorded_machine> read_cpuid_dump(std::string_view text, std::string& error) {
  cpuid_dump_reader reader;
  return read_dump_with(reader, text, error);
}

void append_cpuid_row(std::string& out, uint32_t leaf, uint32_t subleaf, const cpuid_regs& r) {
  // The longest row takes 69 characters: six values of at most 11 each, plus the leading blank,
  // the colon and the newline.
  char row[80];
  char* end = row;
  *end++ = ' ';
  end = put_hex(end, leaf, 8);
  end = put_hex(end, subleaf, 2);
  *end++ = ':';
  // Eight digits are required here, since parse_row refuses a register written with fewer.
  for (uint32_t value : {r.eax, r.ebx, r.ecx, r.edx})
    end = put_hex(end, value, 8);
  *end++ = '\n';
  out.append(row, static_cast<std::size_t>(end - row));
}

void append_cpuid_block(std::string& out, const recorded_machine& m, std::size_t n) {
  const recorded_processor& p = m.processors[n];
  // n must be a valid index. Blocks read back only if written from 0 upwards without gaps, as
  // open_block demands.
  out += "CPU " + std::to_string(n) + ":\n";
  for (const cpuid_row& row : p.cpuid.rows())
    append_cpuid_row(out, row.leaf, row.subleaf, row.regs);
  // An absent clock gets no line and so reads back as absent; label and unit must match
  // FREQUENCY_LINES.
  if (p.clocks.os_max_khz)
    out += "  os max frequency: " + std::to_string(*p.clocks.os_max_khz) + " kHz\n";
  if (p.clocks.measured_mhz)
    out += "  measured frequency: " + std::to_string(*p.clocks.measured_mhz) + " MHz\n";
}

}  // namespace wafertop
