#include "cli/color_scheme.hpp"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "cli/diagnostics.hpp"

namespace wafertop {
namespace {

struct named_scheme {
  const char* name;
  const char* text;
};

// Written in the custom format, three digits per component.
// clang-format off
constexpr named_scheme named_schemes[] = {
    // name        art 1       art 2       art 3       labels      values
    {"intel",     "015,125,194:230,230,230:000,000,000:040,150,220:230,230,230"},
    {"intel-new", "030,204,251:250,250,250:000,104,181:230,230,230:030,204,251"},
    {"amd",       "250,250,250:000,154,102:000,000,000:250,250,250:000,154,102"},
    {"ibm",       "092,119,172:092,119,172:000,000,000:240,240,240:092,119,172"},
    {"arm",       "000,145,189:000,145,189:000,000,000:240,240,240:000,145,189"},
};
// clang-format on

// R, G, B as the messages name them.
constexpr const char* component_names[] = {"Red", "Green", "Blue"};

constexpr int32_t COMPONENTS = 15;
constexpr int32_t COMPONENT_MIN = 0;
constexpr int32_t COMPONENT_MAX = 255;

// A number as one "%d" conversion reads it: a sign and at least one digit.
struct scanned_number {
  bool negative = false;
  std::string_view digits;
};

enum class conversion { done, input_failure, matching_failure };

bool is_scan_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a value the way sscanf reads "%d,%d,%d:%d,%d,%d:...", without its
// undefined behaviour for numbers beyond int.
class scheme_reader {
 public:
  explicit scheme_reader(const char* text) : pos_(text) {}

  // Blanks are skipped before a number; the end of the text there is an input
  // failure, anything but a sign and digits a matching failure.
  conversion number(scanned_number& out) {
    while (is_scan_blank(*pos_))
      ++pos_;
    if (*pos_ == '\0') return conversion::input_failure;
    out.negative = *pos_ == '-';
    if (*pos_ == '+' || *pos_ == '-') ++pos_;
    const char* digits = pos_;
    while (*pos_ >= '0' && *pos_ <= '9')
      ++pos_;
    if (pos_ == digits) return conversion::matching_failure;
    out.digits = std::string_view(digits, static_cast<std::size_t>(pos_ - digits));
    return conversion::done;
  }

  // A separator must follow the number directly.
  bool literal(char c) {
    if (*pos_ != c) return false;
    ++pos_;
    return true;
  }

 private:
  const char* pos_;
};

// The number of conversions, or -1 when the text ends before the first one;
// the scan stops at the first mismatch and ignores what follows the fifteenth.
int32_t scan_components(const char* text, scanned_number (&numbers)[COMPONENTS]) {
  scheme_reader reader(text);
  int32_t count = 0;
  for (int32_t i = 0; i < COMPONENTS; ++i) {
    const conversion result = reader.number(numbers[i]);
    if (result == conversion::input_failure) return count == 0 ? -1 : count;
    if (result == conversion::matching_failure) return count;
    ++count;
    if (i == COMPONENTS - 1) break;
    if (!reader.literal(i % 3 == 2 ? ':' : ',')) return count;
  }
  return count;
}

std::string_view significant_digits(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

// The value when it fits a 32-bit int.
std::optional<int32_t> int_value(const scanned_number& n) {
  const std::string_view digits = significant_digits(n.digits);
  if (digits.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (const char d : digits)
    value = value * 10 + (d - '0');
  if (n.negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

// The number in decimal without leading zeros, as "%d" would print it.
std::string decimal_text(const scanned_number& n) {
  const std::string_view digits = significant_digits(n.digits);
  std::string text = n.negative && digits != "0" ? "-" : "";
  return text.append(digits);
}

// Reports the component when it is outside 0 to 255; false then.
// A number beyond int is shown as typed, without leading zeros, never wrapped.
bool check_component(const scanned_number& n, int32_t color_number, const char* component) {
  const std::optional<int32_t> value = int_value(n);
  if (!value) {
    report_error("%s in color %d is invalid: %s; must be in range (0, 255)", component,
                 color_number, decimal_text(n).c_str());
    return false;
  }
  if (*value >= COMPONENT_MIN && *value <= COMPONENT_MAX) return true;
  report_error("%s in color %d is invalid: %d; must be in range (0, 255)", component, color_number,
               *value);
  return false;
}

int32_t stored_value(const scanned_number& n) {
  if (const std::optional<int32_t> value = int_value(n)) return *value;
  return n.negative ? INT32_MIN : INT32_MAX;
}

const char* scheme_text(const char* value) {
  for (const named_scheme& scheme : named_schemes)
    if (std::strcmp(value, scheme.name) == 0) return scheme.text;
  return value;
}

}  // namespace

bool parse_color_scheme(const char* value, color_scheme& scheme) {
  scheme = {};
  scanned_number numbers[COMPONENTS];
  const int32_t count = scan_components(scheme_text(value != nullptr ? value : ""), numbers);
  if (count != COMPONENTS) {
    report_error("Expected to read %d values for color but read %d", COMPONENTS, count);
    return false;
  }
  for (std::size_t color = 0; color < scheme.size(); ++color) {
    const scanned_number* rgb = &numbers[color * 3];
    scheme[color] = {stored_value(rgb[0]), stored_value(rgb[1]), stored_value(rgb[2])};
  }
  for (std::size_t color = 0; color < scheme.size(); ++color)
    for (std::size_t c = 0; c < 3; ++c)
      if (!check_component(numbers[color * 3 + c], static_cast<int32_t>(color + 1),
                           component_names[c]))
        return false;
  return true;
}

}  // namespace wafertop
