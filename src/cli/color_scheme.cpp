#include "cli/color_scheme.hpp"

// PLACEHOLDER until the colour parser lands.
namespace wafertop {
bool parse_color_scheme(const char*, color_scheme&) {
  return false;
}
}  // namespace wafertop
