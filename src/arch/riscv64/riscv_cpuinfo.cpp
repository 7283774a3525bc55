/*
 * Reads a RISC-V /proc/cpuinfo into one record per processor in a single pass over its lines. A
 * "processor" line opens a block, and the lines after it fill the newest record through two tables
 * that pair a key with a member pointer. Only the next "processor" line ends a block; blank lines
 * are skipped like others without a colon.
 */
#include "arch/riscv64/riscv_cpuinfo.hpp"

#include <charconv>
#include <optional>
#include <set>
#include <string>

namespace wafertop {
namespace {

// The largest processor number taken: more than any machine has.
constexpr uint64_t PROCESSOR_MAX = uint64_t{1} << 32;

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// "0x1f" (the kernel's %lx) or "31"; nothing for anything else.
std::optional<uint64_t> number(std::string_view text) {
  int base = 10;
  // The size test leaves a bare "0x" to the decimal path, where parsing stops at the x and the
  // text is refused.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The lines of a block that are read, and where each goes.
struct number_line {
  std::string_view key;
  std::optional<uint64_t> riscv_processor::*field;
};
struct text_line {
  std::string_view key;
  std::optional<std::string> riscv_processor::*field;
};

// clang-format off
constexpr number_line NUMBER_LINES[] = {
    {"hart",      &riscv_processor::hart},
    {"mvendorid", &riscv_processor::mvendorid},
    {"marchid",   &riscv_processor::marchid},
    {"mimpid",    &riscv_processor::mimpid},
};
constexpr text_line TEXT_LINES[] = {
    {"isa",      &riscv_processor::isa},
    {"hart isa", &riscv_processor::hart_isa},
    {"uarch",    &riscv_processor::uarch},
};
// clang-format on

void take_line(riscv_processor& p, std::string_view key, std::string_view value) {
  // Keys are compared whole, so "hart" does not catch a "hart isa" line. A repeated key overwrites
  // the earlier value, and an unreadable number clears it.
  for (const number_line& line : NUMBER_LINES)
    if (line.key == key) p.*line.field = number(value);
  for (const text_line& line : TEXT_LINES)
    if (line.key == key) p.*line.field = std::string(value);
}

}  // namespace

std::vector<riscv_processor> parse_riscv_cpuinfo(std::string_view cpuinfo) {
  std::vector<riscv_processor> processors;
  std::set<std::size_t> listed;
  bool in_block = false;  // the current block is a new processor's
  bool any_isa = false;
  while (!cpuinfo.empty()) {
    const std::size_t end = cpuinfo.find('\n');
    const std::string_view line = cpuinfo.substr(0, end);
    cpuinfo.remove_prefix(end == std::string_view::npos ? cpuinfo.size() : end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view key = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (key == "processor") {
      const std::optional<uint64_t> cpu = number(value);
      // The order of the tests matters: a number enters listed only once it is known to be in
      // range. For a repeat, insert reports false, which closes the block so that its lines cannot
      // overwrite the record added last.
      in_block =
          cpu && *cpu <= PROCESSOR_MAX && listed.insert(static_cast<std::size_t>(*cpu)).second;
      if (in_block) processors.emplace_back().cpu_id = static_cast<std::size_t>(*cpu);
      continue;
    }
    if (!in_block) continue;
    // Only an "isa" line inside an accepted block counts; "hart isa" alone does not keep the
    // processors from being cleared below.
    if (key == "isa") any_isa = true;
    take_line(processors.back(), key, value);
  }
  if (!any_isa) processors.clear();
  return processors;
}

}  // namespace wafertop
