#include "platform/smbios.hpp"

#include <cstddef>
#include <cstdint>

// Each structure is a formatted area (type, length of the area, handle, then
// the type's fields) followed by its string set: NUL-terminated strings,
// numbered from 1, the set ending with one more NUL (a set without strings is
// two NULs).
namespace wafertop {
namespace {

constexpr uint8_t PROCESSOR_INFORMATION = 4;
constexpr uint8_t END_OF_TABLE = 127;
constexpr std::size_t HEADER_BYTES = 4;
constexpr std::size_t PROCESSOR_VERSION_OFFSET = 0x10;  // a string number

uint8_t byte_at(std::string_view table, std::size_t at) {
  return static_cast<uint8_t>(table[at]);
}

// A structure's string set: its strings, each with its terminating NUL, and
// where the next structure starts.
struct string_set {
  std::string_view strings;
  std::size_t next = 0;
};

// The string set starting at `from`; nothing when the table ends first.
std::optional<string_set> string_set_at(std::string_view table, std::size_t from) {
  if (from < table.size() && table[from] == '\0') {
    if (from + 1 >= table.size() || table[from + 1] != '\0') return std::nullopt;
    return string_set{{}, from + 2};
  }
  const std::size_t last_nul = table.find(std::string_view("\0\0", 2), from);
  if (last_nul == std::string_view::npos) return std::nullopt;
  return string_set{table.substr(from, last_nul + 1 - from), last_nul + 2};
}

// String `number` (from 1) of the set; nothing past its strings.
std::optional<std::string> string_numbered(std::string_view strings, uint8_t number) {
  for (std::size_t n = 1; !strings.empty(); ++n) {
    const std::size_t nul = strings.find('\0');
    if (n == number) return std::string(strings.substr(0, nul));
    if (nul == std::string_view::npos) break;
    strings.remove_prefix(nul + 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> smbios_processor_version(std::string_view table) {
  std::size_t at = 0;
  while (table.size() - at >= HEADER_BYTES) {
    const uint8_t type = byte_at(table, at);
    const std::size_t length = byte_at(table, at + 1);
    if (type == END_OF_TABLE || length < HEADER_BYTES || length > table.size() - at)
      return std::nullopt;
    const std::optional<string_set> set = string_set_at(table, at + length);
    if (!set) return std::nullopt;
    if (type == PROCESSOR_INFORMATION) {
      if (length <= PROCESSOR_VERSION_OFFSET) return std::nullopt;
      const uint8_t number = byte_at(table, at + PROCESSOR_VERSION_OFFSET);
      if (number == 0) return std::nullopt;
      return string_numbered(set->strings, number);
    }
    at = set->next;
  }
  return std::nullopt;
}

}  // namespace wafertop
