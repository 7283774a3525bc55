#include "platform/table_platform.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace wafertop {

void cpuid_table::set(uint32_t leaf, uint32_t subleaf, cpuid_regs regs) {
  const key k{leaf, subleaf};
  auto it = std::lower_bound(rows_.begin(), rows_.end(), k,
                             [](const auto& row, const key& x) { return row.first < x; });
  if (it != rows_.end() && it->first == k) {
    it->second = regs;
  } else {
    rows_.insert(it, {k, regs});
  }
}

std::optional<cpuid_regs> cpuid_table::find(uint32_t leaf, uint32_t subleaf) const {
  const key k{leaf, subleaf};
  auto it = std::lower_bound(rows_.begin(), rows_.end(), k,
                             [](const auto& row, const key& x) { return row.first < x; });
  if (it != rows_.end() && it->first == k) return it->second;
  return std::nullopt;
}

cpuid_regs cpuid_table::get(uint32_t leaf, uint32_t subleaf) const {
  return find(leaf, subleaf).value_or(cpuid_regs{});
}

table_platform::table_platform(std::vector<cpuid_table> processors, table_platform_options options)
    : processors_(std::move(processors)), options_(std::move(options)) {
  if (processors_.empty()) processors_.emplace_back();
}

cpuid_regs table_platform::cpuid(uint32_t leaf, uint32_t subleaf) {
  ++cpuid_count_;
  const auto& table = processors_[static_cast<std::size_t>(current_)];
  const uint32_t looked_up = options_.ignore_subleaf ? 0 : subleaf;
  if (std::optional<cpuid_regs> row = table.find(leaf, looked_up)) return *row;
  absent_.insert({current_, leaf, looked_up});
  return cpuid_regs{};
}

int32_t table_platform::logical_processor_count() {
  return static_cast<int32_t>(processors_.size());
}

int32_t table_platform::online_processor_count() {
  return options_.online_processors.value_or(logical_processor_count());
}

bool table_platform::bind_to_processor(int32_t i) {
  ++bind_count_;
  if (i < 0 || i >= logical_processor_count() || options_.refused_bindings.count(i) != 0)
    return false;
  current_ = i;
  return true;
}

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

// Reads "0x" and 1 to 8 hex digits from the front of s.
bool take_hex(std::string_view& s, uint32_t& value) {
  if (s.size() < 3 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
  s.remove_prefix(2);
  const char* end = s.data() + std::min<std::size_t>(s.size(), 8);
  auto [ptr, ec] = std::from_chars(s.data(), end, value, 16);
  if (ec != std::errc() || ptr == s.data()) return false;
  s.remove_prefix(static_cast<std::size_t>(ptr - s.data()));
  return s.empty() || !std::isxdigit(static_cast<unsigned char>(s.front()));
}

bool take_blanks(std::string_view& s) {
  const std::size_t before = s.size();
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  return s.size() != before;
}

bool parse_row(std::string_view s, cpuid_row& row) {
  if (!take_hex(s, row.leaf) || !take_blanks(s) || !take_hex(s, row.subleaf)) return false;
  if (s.empty() || s.front() != ':') return false;
  s.remove_prefix(1);
  uint32_t* regs[] = {&row.regs.eax, &row.regs.ebx, &row.regs.ecx, &row.regs.edx};
  for (uint32_t* r : regs)
    if (!take_blanks(s) || !take_hex(s, *r)) return false;
  return s.empty();
}

// "CPU <n>:" -> n
bool parse_block_header(std::string_view s, long long& n) {
  s.remove_prefix(3);
  if (!take_blanks(s) || s.empty() || s.back() != ':') return false;
  s.remove_suffix(1);
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

std::optional<std::vector<cpuid_table>> parse_dump(const std::string& text, std::string& error) {
  std::vector<cpuid_table> blocks;
  std::size_t rows = 0;
  bool header_seen = false;
  std::size_t line_no = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = trim(std::string_view(text).substr(pos, end - pos));
    pos = end + 1;
    ++line_no;
    if (line.substr(0, 2) == "0x" || line.substr(0, 2) == "0X") {
      cpuid_row row;
      if (!parse_row(line, row)) {
        error = "malformed CPUID row at line " + std::to_string(line_no);
        return std::nullopt;
      }
      if (blocks.empty()) blocks.emplace_back();
      blocks.back().set(row.leaf, row.subleaf, row.regs);
      ++rows;
    } else if (line.substr(0, 4) == "CPU " || line.substr(0, 4) == "CPU\t") {
      long long n = -1;
      if (!parse_block_header(line, n)) {
        error = "malformed processor line at line " + std::to_string(line_no);
        return std::nullopt;
      }
      // Rows before the first block already opened processor 0.
      const bool continues_zero = n == 0 && !header_seen && blocks.size() == 1;
      header_seen = true;
      if (!continues_zero) {
        if (n != static_cast<long long>(blocks.size())) {
          error = "processor " + std::to_string(n) + " out of order at line " +
                  std::to_string(line_no) + " (expected " + std::to_string(blocks.size()) + ")";
          return std::nullopt;
        }
        blocks.emplace_back();
      }
    }
  }
  if (rows == 0) {
    error = "no CPUID rows found";
    return std::nullopt;
  }
  return blocks;
}

}  // namespace wafertop
