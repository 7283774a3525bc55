#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Cuts a text read in pieces of any size into lines, for the dump readers.
namespace wafertop {

enum class split_result { ok, stopped, too_long };

// Hands each whole line of `piece` (without its '\n') to take(line), the start
// of a line cut by the end of a piece kept in `partial` for the next piece.
// stopped: take returned false; too_long: a line grew past `max_line` bytes.
// The reason a reader gives for line `line_no` (from 1) when it grew past
// `max_line` bytes.
inline std::string line_too_long(std::size_t line_no, std::size_t max_line) {
  return "line " + std::to_string(line_no) + " is longer than " + std::to_string(max_line) +
         " bytes";
}

template <typename Take>
split_result split_lines(std::string& partial, std::string_view piece, std::size_t max_line,
                         Take&& take) {
  while (!piece.empty()) {
    const std::size_t end = piece.find('\n');
    const std::size_t length = end == std::string_view::npos ? piece.size() : end;
    if (partial.size() + length > max_line) return split_result::too_long;
    if (end == std::string_view::npos) {
      partial.append(piece);
      return split_result::ok;
    }
    bool taken = false;
    if (partial.empty()) {
      taken = take(piece.substr(0, end));
    } else {
      partial.append(piece.substr(0, end));
      taken = take(std::string_view(partial));
      partial.clear();
    }
    if (!taken) return split_result::stopped;
    piece.remove_prefix(end + 1);
  }
  return split_result::ok;
}

}  // namespace wafertop
