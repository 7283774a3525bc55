#include "machine/name_text.hpp"

namespace wafertop {

std::string& remove_all_occurrences(std::string& text, std::string_view pattern) {
  if (pattern.empty()) return text;
  std::string kept;
  std::size_t from = 0;
  for (std::size_t at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, from)) {
    kept.append(text, from, at - from);
    from = at + pattern.size();
  }
  if (from == 0) return text;
  kept.append(text, from);
  text = std::move(kept);
  return text;
}

}  // namespace wafertop
