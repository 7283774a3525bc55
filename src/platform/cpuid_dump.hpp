#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/recorded_machine.hpp"

// The x86 dump, the format of `--raw` on x86-64: rows "  0x%08X 0x%02X: 0x%08X
// 0x%08X 0x%08X 0x%08X" (leaf and subleaf of 1 to 8 hexadecimal digits, each
// register of 8), blocks opened by "CPU <n>:" (numbered 0, 1, 2, ... in order;
// rows before the first block belong to processor 0). Inside a block, "  os max
// frequency: %u kHz" and "  measured frequency: %u MHz" record that processor's
// clocks (a number of 1 to 4294967295; the last such line of a block wins). Any
// other line is ignored.
namespace wafertop {

// The machine a dump of this kind records; nothing with `error` set
// ("line N: <cause>", or why the whole is no dump).
std::optional<recorded_machine> read_cpuid_dump(std::string_view text, std::string& error);

// "  0x%.8X 0x%.2X: 0x%.8X 0x%.8X 0x%.8X 0x%.8X\n", made without printf's
// parsing: a dump holds one for every subleaf of every processor.
void append_cpuid_row(std::string& out, uint32_t leaf, uint32_t subleaf, const cpuid_regs& r);

// The block of processor n: "CPU <n>:", its rows in ascending (leaf,
// subleaf), then its clock lines.
void append_cpuid_block(std::string& out, const recorded_machine& m, std::size_t n);

}  // namespace wafertop
