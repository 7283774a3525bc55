#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A strict JSON parser (RFC 8259) for checking what the program prints: one
// value and nothing but white space around it, no duplicate member names.
namespace wafertop::test {

struct json_member;

struct json_value {
  enum value_kind { NUL, BOOLEAN, NUMBER, STRING, ARRAY, OBJECT };
  value_kind kind = NUL;
  bool boolean = false;
  std::string text;  // a string's value (UTF-8), or a number as written
  std::vector<json_value> items;
  std::vector<json_member> members;  // in the order written

  bool is_null() const { return kind == NUL; }
  // The member of that name, or nothing.
  const json_value* find(std::string_view name) const;
  // The member of that name; a null value when there is none.
  const json_value& operator[](std::string_view name) const;
  // A number written as an integer, or nothing (fractions, exponents, other kinds).
  std::optional<int64_t> integer() const;
  std::vector<std::string> member_names() const;
};

struct json_member {
  std::string name;
  json_value value;
};

// The value, or nothing with the reason and its byte offset in `error`.
std::optional<json_value> parse_json(std::string_view text, std::string* error = nullptr);

}  // namespace wafertop::test
