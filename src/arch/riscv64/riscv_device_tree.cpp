#include "arch/riscv64/riscv_device_tree.hpp"

#include "arch/riscv64/riscv_cores.hpp"

namespace wafertop {
namespace {

bool printable_without_blanks(std::string_view entry) {
  for (const char c : entry)
    if (c <= ' ' || c > '~') return false;
  return !entry.empty();
}

}  // namespace

std::optional<std::vector<std::string_view>> dt_compatible_entries(std::string_view property) {
  if (property.size() > DT_COMPATIBLE_MAX) return std::nullopt;
  // The last entry's NUL, and a NUL or the newline a reader may have added (a
  // dump's file line stands for its bytes and a newline), end the list.
  while (!property.empty() && (property.back() == '\0' || property.back() == '\n'))
    property.remove_suffix(1);
  std::vector<std::string_view> entries;
  while (!property.empty()) {
    const std::size_t nul = property.find('\0');
    const std::string_view entry = property.substr(0, nul);
    if (!printable_without_blanks(entry)) return std::nullopt;
    entries.push_back(entry);
    property.remove_prefix(nul == std::string_view::npos ? property.size() : nul + 1);
  }
  return entries;
}

const riscv_chip_row* riscv_chip_of(std::optional<std::string_view> root_compatible) {
  if (!root_compatible) return nullptr;
  const auto entries = dt_compatible_entries(*root_compatible);
  if (!entries) return nullptr;
  for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry)
    if (const riscv_chip_row* chip = find_riscv_chip(*entry)) return chip;
  return nullptr;
}

std::optional<std::string> riscv_node_uarch(std::string_view cpu_compatible) {
  const auto entries = dt_compatible_entries(cpu_compatible);
  if (!entries || entries->empty() || entries->front() == "riscv") return std::nullopt;
  return std::string(entries->front());
}

}  // namespace wafertop
