#pragma once

#include <optional>
#include <string>

#include "cli/color_scheme.hpp"
#include "cli/display_options.hpp"
#include "report/logo.hpp"

// The three styles (fancy, retro, legacy) and the user's colour scheme turned
// into the escape sequences of the report.
namespace wafertop {

inline constexpr const char* RESET_ESCAPE = "\x1b[m";

// Switches standard output to escape processing (always) and gives the style to
// use: the requested one, or with none requested legacy when the environment
// asks for no colours (NO_COLOR set and not empty, or TERM=dumb) or standard
// output does not interpret escapes, fancy otherwise.
art_style resolve_style(art_style requested);

// True when NO_COLOR is set to a non-empty value or TERM is "dumb".
bool environment_disables_color();

// Rewrites the logo's colours and drawing mode for the style and the scheme (with
// none given, the logo's own scheme where it has one), and gives the reset text
// that ends every coloured run.
std::string apply_style(logo_record& logo, art_style style,
                        const std::optional<color_scheme>& scheme);

// One 24-bit escape, components written with at least three digits:
// background "\x1b[48;2;R;G;Bm", else bold "\x1b[1m\x1b[38;2;R;G;Bm", else
// "\x1b[38;2;R;G;Bm".
std::string rgb_escape(const rgb_color& color, bool background, bool bold);

// Colours 1-3 of the scheme become the art colours (background cells when the
// logo is drawn in blocks), colours 4 and 5 the label and value colours.
void apply_scheme(logo_record& logo, const color_scheme& scheme);

// Turns the eight bold background escapes of the art colours into the matching
// foreground escapes; every other text stays as it is.
void retro_art_colors(logo_record& logo);

}  // namespace wafertop
