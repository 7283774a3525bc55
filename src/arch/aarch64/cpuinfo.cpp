/*
 * Turns the text of /proc/cpuinfo into one MIDR_EL1 value per processor. Lines are split at the
 * colon and their fields gathered until the next "processor" line, or the end of the text, closes
 * the entry and packs them. A last step spreads a single set of fields over the whole list.
 */
#include "arch/aarch64/cpuinfo.hpp"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/kernel_text.hpp"

namespace wafertop {
namespace {

// The fields of one entry, as read.
struct midr_lines {
  std::optional<uint64_t> implementer, variant, part, revision;
  bool any() const { return implementer || variant || part || revision; }
};

// Implementer 0x41, variant 1, part 0xD0B and revision 0 give 0x411FD0B0. A variant or revision
// that was not read counts as 0.
std::optional<uint64_t> midr_of(const midr_lines& m) {
  if (!m.implementer || !m.part) return std::nullopt;
  return (*m.implementer << 24) | (m.variant.value_or(0) << 20) | (uint64_t{0xF} << 16) |
         (*m.part << 4) | m.revision.value_or(0);
}

// "key\t: value" -> key and value.
bool split_line(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  key = trimmed_file_text(line.substr(0, colon));
  value = line.substr(colon + 1);
  return true;
}

// The limits are the widths of the MIDR fields (8, 4, 12 and 4 bits), which keeps the shifted
// values in midr_of from overlapping.
void take_field(midr_lines& m, std::string_view key, std::string_view value) {
  if (key == "CPU implementer") m.implementer = parse_file_hex_or_decimal(value, 0xFF);
  if (key == "CPU variant") m.variant = parse_file_hex_or_decimal(value, 0xF);
  if (key == "CPU part") m.part = parse_file_hex_or_decimal(value, 0xFFF);
  if (key == "CPU revision") m.revision = parse_file_hex_or_decimal(value, 0xF);
}

}  // namespace

std::map<std::size_t, uint64_t> cpuinfo_midrs(std::string_view cpuinfo) {
  std::map<std::size_t, uint64_t> midrs;
  std::vector<std::size_t> listed;  // every processor named, in order
  std::optional<std::size_t> current;
  midr_lines fields;
  std::size_t entries_with_fields = 0;
  auto close_entry = [&] {
    if (current && fields.any()) {
      // Counted even when no MIDR can be built, so that an incomplete second set of fields still
      // stops the spreading below.
      ++entries_with_fields;
      if (auto midr = midr_of(fields)) midrs[*current] = *midr;
    }
  };
  while (!cpuinfo.empty()) {
    const std::size_t end = cpuinfo.find('\n');
    const std::string_view line = cpuinfo.substr(0, end);
    cpuinfo.remove_prefix(end == std::string_view::npos ? cpuinfo.size() : end + 1);
    std::string_view key, value;
    if (!split_line(line, key, value)) continue;
    if (key == "processor") {
      close_entry();
      // Without this reset a processor that lists no fields would inherit those of the one before.
      fields = {};
      current = parse_file_number(value, uint64_t{1} << 32);
      if (current) listed.push_back(*current);
      continue;
    }
    take_field(fields, key, value);
  }
  // No "processor" line follows the last entry, so it is closed here.
  close_entry();
  // Old kernels: one set of fields after the list (read as the last entry's),
  // for every processor listed; no other entry has any of them.
  if (listed.size() > 1 && entries_with_fields == 1 && midrs.size() == 1 &&
      midrs.begin()->first == listed.back()) {
    const uint64_t midr = midrs.begin()->second;
    for (const std::size_t cpu : listed)
      midrs[cpu] = midr;
  }
  return midrs;
}

}  // namespace wafertop
