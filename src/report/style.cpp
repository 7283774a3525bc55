/*
 * Decides how the report is coloured and rewrites a logo to match. resolve_style settles the style
 * from the request, the environment and the terminal; apply_style edits a logo's colour strings
 * and drawing mode in place and returns the reset text that goes with them. In fancy and retro a
 * scheme is written last, over the stored colours, while legacy ignores it.
 */
#include "report/style.hpp"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "platform/platform.hpp"

namespace wafertop {
namespace {

struct retro_row {
  std::string_view background;
  std::string_view foreground;
};

constexpr retro_row retro_table[] = {
    // background     foreground
    {"\x1b[40;1m", "\x1b[30;1m"}, {"\x1b[41;1m", "\x1b[31;1m"}, {"\x1b[42;1m", "\x1b[32;1m"},
    {"\x1b[43;1m", "\x1b[33;1m"}, {"\x1b[44;1m", "\x1b[34;1m"}, {"\x1b[45;1m", "\x1b[35;1m"},
    {"\x1b[46;1m", "\x1b[36;1m"}, {"\x1b[47;1m", "\x1b[37;1m"},
};

}  // namespace

bool environment_disables_color() {
  const char* no_color = std::getenv("NO_COLOR");
  // An empty NO_COLOR does not count, and TERM is still checked.
  if (no_color != nullptr && no_color[0] != '\0') return true;
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

art_style resolve_style(art_style requested) {
  // Runs before the requested style is returned because it also switches standard output to escape
  // processing, which an explicit style needs too.
  const bool escapes = current_platform().enable_escape_processing();
  if (requested != STYLE_UNSET) return requested;
  if (!escapes || environment_disables_color()) return STYLE_LEGACY;
  return STYLE_FANCY;
}

std::string rgb_escape(const rgb_color& color, bool background, bool bold) {
  // Background is tested first, so bold has no effect on block cells; a component of 5 is written
  // as 005.
  if (background) return format_text("\x1b[48;2;%.3d;%.3d;%.3dm", color.R, color.G, color.B);
  if (bold) return format_text("\x1b[1m\x1b[38;2;%.3d;%.3d;%.3dm", color.R, color.G, color.B);
  return format_text("\x1b[38;2;%.3d;%.3d;%.3dm", color.R, color.G, color.B);
}

void apply_scheme(logo_record& logo, const color_scheme& scheme) {
  for (std::size_t i = 0; i < logo.art_colors.size(); ++i)
    logo.art_colors[i] = rgb_escape(scheme[i], logo.draw_as_blocks, true);
  // Text colours continue where the art colours stop: after three art colours, the label takes
  // scheme[3] and the value scheme[4].
  for (std::size_t i = 0; i < logo.text_colors.size(); ++i)
    logo.text_colors[i] = rgb_escape(scheme[logo.art_colors.size() + i], false, true);
}

void retro_art_colors(logo_record& logo) {
  for (std::string& color : logo.art_colors)
    for (const retro_row& row : retro_table)
      if (color == row.background) {
        color = row.foreground;
        break;
      }
}

std::string apply_style(logo_record& logo, art_style style,
                        const std::optional<color_scheme>& scheme) {
  // A logo with colours of its own scheme remakes them for the drawing mode.
  const std::optional<color_scheme> colors = scheme ? scheme : logo.own_scheme;
  switch (style) {
    case STYLE_FANCY:
      if (colors) apply_scheme(logo, *colors);
      return RESET_ESCAPE;
    case STYLE_RETRO:
      // Cleared before apply_scheme, which reads it to pick foreground or background escapes.
      logo.draw_as_blocks = false;
      retro_art_colors(logo);
      if (colors) apply_scheme(logo, *colors);
      return RESET_ESCAPE;
    case STYLE_LEGACY:
      logo.draw_as_blocks = false;
      for (std::string& color : logo.art_colors)
        color.clear();
      for (std::string& color : logo.text_colors)
        color.clear();
      // Empty like the colours cleared above, so no reset is written where no colour was set.
      return "";
    default:
      // The stored colours stay, so the reset that ends each coloured run does too.
      report_internal_error("Found invalid style (%d)", static_cast<int>(style));
      return RESET_ESCAPE;
  }
}

}  // namespace wafertop
