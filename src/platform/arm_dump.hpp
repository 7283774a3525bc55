#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arm_registers.hpp"

// The dump of a 64-bit ARM machine: the lines after "system:" hold the
// system's own facts (hwcap, vector lengths, SMBIOS processor version) and
// files, each "CPU <n>:" block (n = 0, 1, ... in order) that processor's
// register rows "  <NAME>: 0x<16 hex digits>", its measured clock and the files
// of its own directory /sys/devices/system/cpu/cpuK/. The lines before
// "system:" (version, name, header, rule) are ignored; so is any line the
// format does not know. A line's trailing carriage return belongs to its line
// ending. File contents are escaped (see escape_file_content).
namespace wafertop {

// A /proc/cpuinfo of a 192-core machine is some 60 KB.
inline constexpr std::size_t MAX_ARM_DUMP_LINE = std::size_t{1} << 20;
// Some 40 files for each of 8192 processors, three times over.
inline constexpr std::size_t MAX_ARM_DUMP_FILES = std::size_t{1} << 20;

struct arm_dump_processor {
  // K of the block's /sys/devices/system/cpu/cpuK/ files; n where it has none.
  std::size_t system_cpu = 0;
  std::array<std::optional<uint64_t>, ARM_REGISTER_COUNT> registers{};
  std::optional<uint32_t> measured_mhz;  // "  measured frequency: N MHz"
};

struct arm_dump {
  std::vector<arm_dump_processor> processors;  // block n is processors[n]
  // Every file line, of the system and of the blocks: path -> the bytes the
  // line stores (unescaped, the file's one trailing newline removed).
  std::map<std::string, std::string, std::less<>> files;
  std::optional<arm_hwcaps> hwcaps;
  std::optional<uint32_t> sve_vl_bytes;
  std::optional<uint32_t> sme_vl_bytes;
  std::optional<std::string> smbios_processor_version;  // unescaped
};

// Takes a dump in pieces of any size, as they are read. Until a "system:" line
// it is no AArch64 dump and nothing is kept; a register row, file line, CPUID
// row or processor block before it is reported once "system:" comes.
class arm_dump_parser {
 public:
  // False once the dump is malformed (see error()).
  bool feed(std::string_view piece);
  // After the last piece: the dump, or nothing (see error(); nothing with an
  // empty error() when there was no "system:" line, i.e. no AArch64 dump).
  std::optional<arm_dump> finish();
  // Whether a "system:" line was read: the input is an AArch64 dump.
  bool is_arm_dump() const { return system_seen_; }
  const std::string& error() const { return error_; }

 private:
  bool take_line(std::string_view line);
  bool take_preamble_line(std::string_view line);
  bool take_system_line(std::string_view line);
  bool take_block_line(std::string_view line);
  bool take_file(std::string_view line);
  bool take_register(std::string_view line, arm_register r);
  bool take_measured(std::string_view line);
  bool open_block(std::string_view line);
  bool close_block();
  bool fail(const std::string& reason);
  std::string at_line() const;

  std::string partial_;  // the start of a line cut by the end of a piece
  arm_dump dump_;
  bool system_seen_ = false;
  bool block_open_ = false;
  // The block's K, where one of its files has said it.
  std::optional<std::size_t> block_cpu_;
  std::map<std::size_t, std::size_t> claimed_;  // K -> the block that is cpuK
  std::size_t line_no_ = 0;
  // The first line before "system:" that only an AArch64 dump's body may hold.
  std::string preamble_error_;
  std::string error_;
};

// A whole dump held in memory; nothing with `error` set when malformed or when
// it is no AArch64 dump.
std::optional<arm_dump> parse_arm_dump(std::string_view text, std::string& error);

// A file's bytes as a file line stores them: one trailing newline removed;
// "\\", "\n", "\t" and "\0" for a backslash, a newline, a tab and a NUL byte;
// "\xHH" (upper-case hexadecimal) for any other byte below 0x20, from 0x7F up,
// and for a blank ending the content.
std::string escape_file_content(std::string_view bytes);
// The bytes an escaped content stands for (hexadecimal digits of either case);
// nothing for any other backslash sequence or a backslash ending the text.
std::optional<std::string> unescape_file_content(std::string_view escaped);
// "  file <path>: <escaped bytes>", or "  file <path>:" for empty content; no
// newline.
std::string file_line(std::string_view path, std::string_view bytes);

// K of a path under /sys/devices/system/cpu/cpuK/; nothing for any other path.
std::optional<std::size_t> processor_directory_of(std::string_view path);

}  // namespace wafertop
