/*
 * Parses JSON by recursive descent over one text and offers lookups on the resulting tree.
 * document() calls value(), which picks a method by the next character; object() and array() call
 * value() again for what they contain. All of them advance the shared position pos_, and each
 * expects it at the first character of its own construct. A failure returns false through every
 * caller, leaving its reason in error_. Numbers stay text until integer() converts them.
 */
#include "support/json.hpp"

#include <charconv>

namespace wafertop::test {
namespace {

// Bounds the recursion, so deeply nested input ends in an error instead of exhausting the stack.
// The outermost value has depth 0, which allows 65 levels.
constexpr int MAX_DEPTH = 64;

class parser {
 public:
  explicit parser(std::string_view text) : text_(text) {}

  std::optional<json_value> document() {
    json_value v;
    skip_space();
    if (!value(v, 0)) return std::nullopt;
    skip_space();
    if (pos_ != text_.size()) return fail("content after the value");
    return v;
  }
  const std::string& error() const { return error_; }

 private:
  std::nullopt_t fail(const char* why) {
    // The first reason wins. The offset is where reading stopped, which can lie past the cause: a
    // duplicate name is reported at the offset after its closing quote.
    if (error_.empty()) error_ = std::string(why) + " at offset " + std::to_string(pos_);
    return std::nullopt;
  }
  bool failed(const char* why) {
    fail(why);
    return false;
  }
  bool at_end() const { return pos_ >= text_.size(); }
  // The '\0' at the end matches none of the characters the callers look for, so they need no end
  // check of their own.
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  void skip_space() {
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
      ++pos_;
  }
  bool literal(std::string_view word) {
    // substr() shortens at the end of the text, so "tru" simply compares unequal. What follows the
    // word is left to the caller: in "truex" the x is rejected there.
    if (text_.substr(pos_, word.size()) != word) return failed("unknown literal");
    pos_ += word.size();
    return true;
  }

  bool value(json_value& v, int depth) {
    if (depth > MAX_DEPTH) return failed("nested too deeply");
    switch (peek()) {
      case '{':
        return object(v, depth);
      case '[':
        return array(v, depth);
      case '"':
        v.kind = json_value::STRING;
        return string(v.text);
      case 't':
        v.kind = json_value::BOOLEAN;
        v.boolean = true;
        return literal("true");
      case 'f':
        // The callers pass a newly made value, so boolean is false already.
        v.kind = json_value::BOOLEAN;
        return literal("false");
      case 'n':
        v.kind = json_value::NUL;
        return literal("null");
      // Any other character is tried as a number, whose "expected a value" error also covers stray
      // input and the end of the text.
      default:
        v.kind = json_value::NUMBER;
        return number(v.text);
    }
  }

  bool object(json_value& v, int depth) {
    v.kind = json_value::OBJECT;
    ++pos_;
    skip_space();
    // The empty object is handled before the loop, so inside it a comma must be followed by a
    // member and {"a":1,} fails.
    if (peek() == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      skip_space();
      std::string name;
      if (peek() != '"') return failed("expected a member name");
      if (!string(name)) return false;
      if (v.find(name) != nullptr) return failed("duplicate member name");
      skip_space();
      if (peek() != ':') return failed("expected ':'");
      ++pos_;
      skip_space();
      json_value member;
      if (!value(member, depth + 1)) return false;
      v.members.push_back(json_member{std::move(name), std::move(member)});
      skip_space();
      if (peek() == '}') {
        ++pos_;
        return true;
      }
      if (peek() != ',') return failed("expected ',' or '}'");
      ++pos_;
    }
  }

  bool array(json_value& v, int depth) {
    v.kind = json_value::ARRAY;
    ++pos_;
    skip_space();
    // As in object(), only an empty array may close here; in [1,] the value after the comma is
    // missing and value() fails on the bracket.
    if (peek() == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      skip_space();
      json_value item;
      if (!value(item, depth + 1)) return false;
      v.items.push_back(std::move(item));
      skip_space();
      if (peek() == ']') {
        ++pos_;
        return true;
      }
      if (peek() != ',') return failed("expected ',' or ']'");
      ++pos_;
    }
  }

  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
  bool number(std::string& out) {
    const std::size_t start = pos_;
    if (peek() == '-') ++pos_;
    // A leading zero ends the integer part: of "012" only "0" is taken, and the caller rejects the
    // rest.
    if (peek() == '0') {
      ++pos_;
    } else if (is_digit(peek())) {
      while (is_digit(peek()))
        ++pos_;
    } else {
      return failed("expected a value");
    }
    if (peek() == '.') {
      ++pos_;
      if (!is_digit(peek())) return failed("expected a digit after '.'");
      while (is_digit(peek()))
        ++pos_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (!is_digit(peek())) return failed("expected an exponent");
      while (is_digit(peek()))
        ++pos_;
    }
    out.assign(text_.substr(start, pos_ - start));
    return true;
  }

  bool hex4(uint32_t& code) {
    // Checked once for all four digits, since the loop reads text_ without going through peek().
    if (pos_ + 4 > text_.size()) return failed("short \\u escape");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      code <<= 4;
      if (is_digit(c)) {
        code |= static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return failed("bad hex digit in \\u escape");
      }
    }
    return true;
  }

  static void append_utf8(std::string& out, uint32_t code) {
    auto byte = [&out](uint32_t b) { out += static_cast<char>(static_cast<unsigned char>(b)); };
    // The smallest form that fits is chosen. For example, 0x20AC takes three bytes: 0xE2, 0x82,
    // 0xAC.
    if (code < 0x80) {
      byte(code);
    } else if (code < 0x800) {
      byte(0xC0 | (code >> 6));
      byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      byte(0xE0 | (code >> 12));
      byte(0x80 | ((code >> 6) & 0x3F));
      byte(0x80 | (code & 0x3F));
    } else {
      byte(0xF0 | (code >> 18));
      byte(0x80 | ((code >> 12) & 0x3F));
      byte(0x80 | ((code >> 6) & 0x3F));
      byte(0x80 | (code & 0x3F));
    }
  }

  bool unicode_escape(std::string& out) {
    uint32_t code = 0;
    if (!hex4(code)) return false;
    // A low half is valid only after a high one, where it is read below, so meeting it first is an
    // error.
    if (code >= 0xDC00 && code <= 0xDFFF) return failed("lone low surrogate");
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t low = 0;
      if (text_.substr(pos_, 2) != "\\u") return failed("high surrogate without its pair");
      pos_ += 2;
      if (!hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return failed("high surrogate without its pair");
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, code);
    return true;
  }

  bool escape(std::string& out) {
    const char c = peek();
    ++pos_;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        return unicode_escape(out);
      default:
        return failed("unknown escape");
    }
  }

  bool string(std::string& out) {
    ++pos_;  // the opening quote
    for (;;) {
      if (at_end()) return failed("unterminated string");
      const char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
      // as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return failed("control character in a string");
      ++pos_;
      if (c == '\\') {
        if (!escape(out)) return false;
      } else {
        out += c;
      }
    }
  }

  // Only a view: the caller's text has to outlive the parser, while the parsed values hold their
  // own copies.
  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

const json_value* json_value::find(std::string_view name) const {
  for (const json_member& member : members)
    if (member.name == name) return &member.value;
  return nullptr;
}

const json_value& json_value::operator[](std::string_view name) const {
  // Static, so the returned reference stays valid and lookups can be chained: v["a"]["b"] gives a
  // null value even when "a" is absent.
  static const json_value none;
  const json_value* v = find(name);
  return v != nullptr ? *v : none;
}

std::optional<int64_t> json_value::integer() const {
  if (kind != NUMBER || text.find_first_of(".eE") != std::string::npos) return std::nullopt;
  int64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // A number outside the int64_t range, such as 9223372036854775808, gives nothing rather than a
  // clipped value.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return n;
}

std::vector<std::string> json_value::member_names() const {
  std::vector<std::string> names;
  for (const json_member& member : members)
    names.push_back(member.name);
  return names;
}

std::optional<json_value> parse_json(std::string_view text, std::string* error) {
  parser p(text);
  std::optional<json_value> v = p.document();
  if (!v && error != nullptr) *error = p.error();
  return v;
}

}  // namespace wafertop::test
