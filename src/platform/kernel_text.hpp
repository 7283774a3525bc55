#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The texts of short kernel files (sysfs, procfs): one value each, written
// with a final newline.
namespace wafertop {

// The text of a short kernel file without the blanks, newlines and NUL bytes
// around it.
std::string_view trimmed_file_text(std::string_view text);

// A decimal number of a kernel file, up to `max`; nothing for anything else.
std::optional<uint64_t> parse_file_number(std::string_view text, uint64_t max);
// The same, or a hexadecimal one after "0x".
std::optional<uint64_t> parse_file_hex_or_decimal(std::string_view text, uint64_t max);
// A decimal number that may be negative ("-1" where the kernel has no value).
std::optional<int64_t> parse_file_signed(std::string_view text);

}  // namespace wafertop
