#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table_platform.hpp"

// Reads the dump format of `--raw`: rows "  0x%08X 0x%02X: 0x%08X 0x%08X 0x%08X
// 0x%08X" (leaf and subleaf of 1 to 8 hexadecimal digits, each register of 8),
// blocks opened by "CPU <n>:" (numbered 0, 1, 2, ... in order; rows before the
// first block belong to processor 0). Inside a block, "  os max frequency: %u
// kHz" and "  measured frequency: %u MHz" record that processor's clocks (a
// number of 1 to 4294967295; the last such line of a block wins). Any other line
// is ignored.
namespace wafertop {

// Far above any real dump (8192 logical processors take 10 to 45 MB, a row 63
// bytes, a comment line of a recorded dump 150), and small enough that reading
// a hostile file ends quickly in little memory.
inline constexpr std::size_t MAX_DUMP_BYTES = std::size_t{128} << 20;
inline constexpr std::size_t MAX_DUMP_LINE = 1024;
inline constexpr std::size_t MAX_DUMP_PROCESSORS = 65536;

// Takes a dump in pieces of any size, as they are read.
class dump_parser {
 public:
  // False once the dump is malformed (see error()).
  bool feed(std::string_view piece);
  // After the last piece: the processors' tables, or nothing (see error()).
  std::optional<std::vector<cpuid_table>> finish();
  const std::string& error() const { return error_; }

 private:
  bool take_line(std::string_view line);
  bool open_block(std::string_view line);
  bool take_frequency(std::string_view line);
  bool fail(const std::string& reason);
  void close_block();

  std::string partial_;  // the start of a line cut by the end of a piece
  std::vector<cpuid_table> blocks_;
  std::vector<cpuid_row> rows_;        // of the open block, in the order read
  processor_frequencies frequencies_;  // of the open block
  bool block_open_ = false;
  bool header_seen_ = false;
  std::size_t row_count_ = 0;
  std::size_t line_no_ = 0;
  std::string error_;
};

// A whole dump held in memory.
std::optional<std::vector<cpuid_table>> parse_dump(std::string_view text, std::string& error);

// The dump in the file at `path` ("-": standard input), read as a stream.
std::optional<std::vector<cpuid_table>> read_dump_file(const std::string& path, std::string& error);

}  // namespace wafertop
