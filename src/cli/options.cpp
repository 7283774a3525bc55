#include "cli/options.hpp"

#include <cstring>

// PLACEHOLDER until the option scanner lands: every request at its default.
namespace wafertop {
namespace {
std::optional<color_scheme> no_colors;
}

art_style style_from_name(const char* name) {
  for (std::size_t i = 0; i < style_names.size(); ++i)
    if (style_names[i] != nullptr && std::strcmp(style_names[i], name) == 0)
      return static_cast<art_style>(i);
  return STYLE_INVALID;
}

bool parse_command_line(int, char**) {
  return true;
}
bool help_requested() {
  return false;
}
bool version_requested() {
  return false;
}
bool verbose_requested() {
  return false;
}
bool debug_requested() {
  return false;
}
bool raw_requested() {
  return false;
}
bool full_cpu_name_requested() {
  return false;
}
bool logo_long_requested() {
  return false;
}
bool logo_short_requested() {
  return false;
}
bool logo_intel_new_requested() {
  return false;
}
bool logo_intel_old_requested() {
  return false;
}
art_style get_style() {
  return STYLE_UNSET;
}
const std::optional<color_scheme>& get_color_scheme() {
  return no_colors;
}

}  // namespace wafertop
