#include "report/wrap.hpp"

#include <algorithm>

namespace wafertop {

std::vector<std::string_view> wrap_value(std::string_view text, std::size_t columns) {
  columns = std::max<std::size_t>(columns, 1);
  std::vector<std::string_view> pieces;
  while (text.size() > columns) {
    // A blank at index `columns` still fits: the line before it is `columns` wide.
    const std::size_t blank = text.rfind(' ', columns);
    const bool inside_word = blank == std::string_view::npos || blank == 0;
    const std::size_t end = inside_word ? columns : blank;
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end);
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  }
  if (!text.empty() || pieces.empty()) pieces.push_back(text);
  return pieces;
}

}  // namespace wafertop
