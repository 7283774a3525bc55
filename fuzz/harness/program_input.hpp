#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/table_platform.hpp"

// The binary form of a fuzzed machine and its run:
//
//   offset  size  meaning
//   0       1     logical processors - 1 (taken modulo 64)
//   1       1     flags: 0x01 refuse one binding, 0x02 escape processing,
//                 0x04 leaves ignore the subleaf, 0x08 --verbose,
//                 0x10 --full-cpu-name, 0x20 --logo-short, 0x40 --logo-long
//   2       1     the refused processor (modulo the count)
//   3       1     colour option: 0 none, 1 intel, 2 intel-new, 3 amd, 4 ibm,
//                 5 arm, 6 a custom scheme, 7 a custom scheme out of range
//   4       2     terminal columns, little endian; 0: the size cannot be read
//   6       1     bit 0 --logo-intel-new, bit 1 --logo-intel-old; environment:
//                 bit 2 NO_COLOR=1, bit 3 TERM=dumb (else TERM=xterm-256color)
//   7       1     vendor of leaf 0: 1 GenuineIntel, 2 AuthenticAMD, other: as given
//   8...    19    rows: processor (0xFF: every processor, else modulo the count),
//                 leaf code, subleaf, EAX, EBX, ECX, EDX (little endian)
//
// Leaf codes 0x00-0x3F are the standard leaves 0x00-0x3F, 0x40-0x7F the
// hypervisor leaves 0x40000000-0x4000003F, 0x80-0xFF the extended leaves
// 0x80000000-0x8000007F: every leaf the program reads. A trailing partial row
// is ignored.
namespace wafertop::fuzz {

inline constexpr std::size_t HEADER_SIZE = 8;
inline constexpr std::size_t ROW_SIZE = 19;
inline constexpr std::size_t MAX_PROCESSORS = 64;
inline constexpr uint8_t ALL_PROCESSORS = 0xFF;

enum input_flag : uint8_t {
  FLAG_REFUSE_BIND = 0x01,
  FLAG_ESCAPES = 0x02,
  FLAG_IGNORE_SUBLEAF = 0x04,
  FLAG_VERBOSE = 0x08,
  FLAG_FULL_NAME = 0x10,
  FLAG_LOGO_SHORT = 0x20,
  FLAG_LOGO_LONG = 0x40,
};

struct program_input {
  std::vector<cpuid_table> processors;
  table_platform_options platform;
  // The program's options shared by every run of this input (after the path).
  std::vector<std::string> common_args;
  bool no_color = false;
  bool dumb_terminal = false;
};

program_input decode_program_input(const uint8_t* data, std::size_t size);

// Leaf code of a leaf, or nothing when the encoding cannot hold it.
std::optional<uint8_t> leaf_code(uint32_t leaf);
uint32_t leaf_of_code(uint8_t code);

// The binary form of a dump in the format of --raw (rows of the leaves the
// encoding can hold; other rows are dropped) with the given header. Rows the
// same on every processor become one row for all. Nothing when the text holds
// no row.
std::optional<std::vector<uint8_t>> encode_dump(const std::string& dump_text,
                                                const std::array<uint8_t, HEADER_SIZE>& header);

}  // namespace wafertop::fuzz

namespace wafertop::fuzz {

// The runs a seed dump is tried with: no terminal; a wide terminal with escape
// processing, colours and warnings; a narrow dumb one with a refused binding;
// and leaves that ignore the subleaf, with NO_COLOR.
std::vector<std::array<uint8_t, HEADER_SIZE>> seed_headers();

}  // namespace wafertop::fuzz
