/*
 * Checks the path from a requested art style to the escape sequences a logo is drawn with. One
 * table resolves the style from the request, the terminal and the environment; later ones apply a
 * resolved style to a copy of a catalogue logo and compare its colours, its drawing form and the
 * returned reset. The installed platform and the environment are shared by the whole process, so
 * each case sets both before it resolves. The expected colours are mostly built with rgb_escape,
 * whose exact output has a test of its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "cli/output.hpp"
#include "report/style.hpp"
#include "support/fake_machine.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

using test::fake_machine;

// Sets or removes an environment variable for the life of the object.
class scoped_env {
 public:
  // The old value is copied before anything is changed, because the pointer from getenv may no
  // longer be valid after setenv or unsetenv. A null value removes the variable, which is not the
  // same as setting it to "".
  scoped_env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Puts back what the constructor found: a variable that was set gets its text again, even if
  // empty, and one that was absent is removed, so no case leaks into the next.
  ~scoped_env() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;

 private:
  // Not copied, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  // Empty when the variable did not exist, which the destructor must tell apart from an empty
  // value.
  std::optional<std::string> old_;
};

// Replaces the installed machine with one whose terminal does or does not process escapes.
void install_terminal(bool escapes) {
  fake_machine m;
  m.options().escape_processing = escapes;
  m.install();
}

// One row of inputs and the style they must resolve to. A null no_color or term means the variable
// is absent.
struct resolve_case {
  const char* what;
  art_style requested;
  bool escapes;
  const char* no_color;
  const char* term;
  art_style expected;
};

// Only an unset request looks at the surroundings: a redirected output, a non-empty NO_COLOR or
// TERM=dumb each lead to legacy. A named style stands whatever they say.
TEST(ResolveStyle, RequestedStyleTerminalAndEnvironment) {
  // clang-format off
  const resolve_case cases[] = {
      {"none, terminal",                 STYLE_UNSET,  true,  nullptr, "xterm", STYLE_FANCY},
      {"none, redirected",               STYLE_UNSET,  false, nullptr, "xterm", STYLE_LEGACY},
      {"none, NO_COLOR=1",               STYLE_UNSET,  true,  "1",     "xterm", STYLE_LEGACY},
      {"none, NO_COLOR empty",           STYLE_UNSET,  true,  "",      "xterm", STYLE_FANCY},
      {"none, TERM=dumb",                STYLE_UNSET,  true,  nullptr, "dumb",  STYLE_LEGACY},
      {"none, TERM unset",               STYLE_UNSET,  true,  nullptr, nullptr, STYLE_FANCY},
      {"fancy, redirected",              STYLE_FANCY,  false, nullptr, "xterm", STYLE_FANCY},
      {"fancy wins over NO_COLOR",       STYLE_FANCY,  true,  "1",     "dumb",  STYLE_FANCY},
      {"retro wins over TERM=dumb",      STYLE_RETRO,  true,  nullptr, "dumb",  STYLE_RETRO},
      {"legacy on a terminal",           STYLE_LEGACY, true,  nullptr, "xterm", STYLE_LEGACY},
  };
  // clang-format on
  for (const resolve_case& c : cases) {
    // Terminal and both variables must be in place before resolve_style reads them; the guards
    // undo the variables at the end of each turn.
    install_terminal(c.escapes);
    scoped_env no_color("NO_COLOR", c.no_color);
    scoped_env term("TERM", c.term);
    EXPECT_EQ(resolve_style(c.requested), c.expected) << c.what;
  }
}

// The second argument picks background (48) or foreground (38). The third puts a separate bold
// sequence in front of a foreground colour; the background form is the same with or without it.
// Components are padded, so 5 becomes 005.
TEST(RgbEscape, FormsWithThreeDigitComponents) {
  const rgb_color c{5, 10, 200};
  EXPECT_EQ(rgb_escape(c, true, true), "\x1b[48;2;005;010;200m");
  EXPECT_EQ(rgb_escape(c, false, true), "\x1b[1m\x1b[38;2;005;010;200m");
  EXPECT_EQ(rgb_escape(c, false, false), "\x1b[38;2;005;010;200m");
  EXPECT_EQ(rgb_escape({255, 0, 99}, true, false), "\x1b[48;2;255;000;099m");
}

// Only the exact form "ESC[4Nm" with ";1" before the m, N from 0 to 7, changes, and only its 4
// becomes a 3: "\x1b[46;1m" turns into "\x1b[36;1m".
TEST(RetroArtColors, ConvertsExactlyTheEightBackgrounds) {
  for (int code = 0; code < 8; ++code) {
    logo_record logo;
    logo.art_colors = {format_text("\x1b[4%d;1m", code), "", "\x1b[48;2;001;002;003m"};
    logo.text_colors = {"\x1b[46;1m", "\x1b[47;1m"};
    retro_art_colors(logo);
    EXPECT_EQ(logo.art_colors[0], format_text("\x1b[3%d;1m", code));
    EXPECT_EQ(logo.art_colors[1], "");
    EXPECT_EQ(logo.art_colors[2], "\x1b[48;2;001;002;003m");
    EXPECT_EQ(logo.text_colors[0], "\x1b[46;1m") << "text colours are not converted";
  }
  // Near misses that must come through untouched: no ";1", a digit past 7, and a trailing space.
  logo_record near;
  near.art_colors = {"\x1b[46m", "\x1b[48;1m", "\x1b[46;1m "};
  retro_art_colors(near);
  EXPECT_EQ(near.art_colors[0], "\x1b[46m");
  EXPECT_EQ(near.art_colors[1], "\x1b[48;1m");
  EXPECT_EQ(near.art_colors[2], "\x1b[46;1m ");
}

// Fifteen distinct components, so a colour put in the wrong slot shows up. The first three colour
// the art, the last two the text.
const color_scheme scheme{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}}};

std::string bg(const rgb_color& c) {
  return rgb_escape(c, true, true);
}
std::string fg(const rgb_color& c) {
  return rgb_escape(c, false, true);
}

// A failed parse is recorded as a test failure but does not stop here; the scheme is still
// returned.
color_scheme named_scheme(const char* name) {
  color_scheme named;
  EXPECT_TRUE(parse_color_scheme(name, named)) << name;
  return named;
}

// The expected state of the logo after apply_style, with reset as the expected return value.
struct apply_case {
  const char* what;
  logo_id logo;
  art_style style;
  bool with_scheme;
  bool blocks;
  std::array<std::string, 3> art;
  std::array<std::string, 2> text;
  const char* reset;
};

// A given scheme replaces all five colours except in legacy, which empties them. Retro turns block
// drawing off, so the same colours move from bg to fg.
TEST(ApplyStyle, ColoursDrawingAndResetPerStyle) {
  const color_scheme arm = named_scheme("arm");
  const rgb_color blue{40, 50, 120}, gold{253, 181, 21}, green{118, 185, 0};
  // clang-format off
  const apply_case cases[] = {
      {"fancy, block logo",            LOGO_AMD_LONG,        STYLE_FANCY,  false, true,
       {"\x1b[47;1m", "\x1b[42;1m", ""},          {"\x1b[37;1m", "\x1b[32;1m"}, "\x1b[m"},
      {"fancy, block logo, scheme",    LOGO_AMD_LONG,        STYLE_FANCY,  true,  true,
       {bg(scheme[0]), bg(scheme[1]), bg(scheme[2])}, {fg(scheme[3]), fg(scheme[4])}, "\x1b[m"},
      {"fancy, character logo, scheme", LOGO_INTEL_OLD_SHORT, STYLE_FANCY, true,  false,
       {fg(scheme[0]), fg(scheme[1]), fg(scheme[2])}, {fg(scheme[3]), fg(scheme[4])}, "\x1b[m"},
      {"retro, amd long",              LOGO_AMD_LONG,        STYLE_RETRO,  false, false,
       {"\x1b[37;1m", "\x1b[32;1m", ""},          {"\x1b[37;1m", "\x1b[32;1m"}, "\x1b[m"},
      {"retro, new intel long",        LOGO_INTEL_NEW_LONG,  STYLE_RETRO,  false, false,
       {"\x1b[36;1m", "\x1b[37;1m", "\x1b[34;1m"}, {"\x1b[36;1m", "\x1b[37;1m"}, "\x1b[m"},
      {"retro, block logo, scheme",    LOGO_INTEL_OLD_LONG,  STYLE_RETRO,  true,  false,
       {fg(scheme[0]), fg(scheme[1]), fg(scheme[2])}, {fg(scheme[3]), fg(scheme[4])}, "\x1b[m"},
      {"legacy ignores the scheme",    LOGO_AMD_LONG,        STYLE_LEGACY, true,  false,
       {"", "", ""},                              {"", ""},                     ""},
      {"legacy, character logo",       LOGO_INTEL_NEW_SHORT, STYLE_LEGACY, false, false,
       {"", "", ""},                              {"", ""},                     ""},
      // The arm logos' own colours are the arm scheme's, in the form of the drawing.
      {"fancy, arm long",              LOGO_ARM_LONG,        STYLE_FANCY,  false, true,
       {bg(arm[0]), bg(arm[1]), bg(arm[2])},      {fg(arm[3]), fg(arm[4])},     "\x1b[m"},
      {"fancy, arm short",             LOGO_ARM_SHORT,       STYLE_FANCY,  false, false,
       {fg(arm[0]), fg(arm[1]), fg(arm[2])},      {fg(arm[3]), fg(arm[4])},     "\x1b[m"},
      {"retro, arm long",              LOGO_ARM_LONG,        STYLE_RETRO,  false, false,
       {fg(arm[0]), fg(arm[1]), fg(arm[2])},      {fg(arm[3]), fg(arm[4])},     "\x1b[m"},
      {"fancy, arm long, scheme",      LOGO_ARM_LONG,        STYLE_FANCY,  true,  true,
       {bg(scheme[0]), bg(scheme[1]), bg(scheme[2])}, {fg(scheme[3]), fg(scheme[4])}, "\x1b[m"},
      {"retro, arm short, scheme",     LOGO_ARM_SHORT,       STYLE_RETRO,  true,  false,
       {fg(scheme[0]), fg(scheme[1]), fg(scheme[2])}, {fg(scheme[3]), fg(scheme[4])}, "\x1b[m"},
      {"legacy, arm long",             LOGO_ARM_LONG,        STYLE_LEGACY, false, false,
       {"", "", ""},                              {"", ""},                     ""},
      // A maker's own art colours over the arm scheme's text colours, remade the same way.
      {"fancy, riscv long",            LOGO_RISCV_LONG,      STYLE_FANCY,  false, true,
       {bg(blue), bg(gold), bg(arm[2])},          {fg(arm[3]), fg(arm[4])},     "\x1b[m"},
      {"retro, riscv long",            LOGO_RISCV_LONG,      STYLE_RETRO,  false, false,
       {fg(blue), fg(gold), fg(arm[2])},          {fg(arm[3]), fg(arm[4])},     "\x1b[m"},
      {"fancy, nvidia short",          LOGO_NVIDIA_SHORT,    STYLE_FANCY,  false, false,
       {fg(green), fg(green), fg(arm[2])},        {fg(arm[3]), fg(arm[4])},     "\x1b[m"},
      {"fancy, riscv long, scheme",    LOGO_RISCV_LONG,      STYLE_FANCY,  true,  true,
       {bg(scheme[0]), bg(scheme[1]), bg(scheme[2])}, {fg(scheme[3]), fg(scheme[4])}, "\x1b[m"},
      {"legacy, apple long",           LOGO_APPLE_LONG,      STYLE_LEGACY, false, false,
       {"", "", ""},                              {"", ""},                     ""},
  };
  // clang-format on
  for (const apply_case& c : cases) {
    // A fresh record for each case, since apply_style rewrites the logo in place.
    logo_record logo = catalogue_logo(c.logo);
    const std::optional<color_scheme> given =
        c.with_scheme ? std::optional<color_scheme>{scheme} : std::nullopt;
    // Has to run before the checks below, which read what it left in the logo.
    EXPECT_EQ(apply_style(logo, c.style, given), c.reset) << c.what;
    EXPECT_EQ(logo.draw_as_blocks, c.blocks) << c.what;
    EXPECT_EQ(logo.art_colors, c.art) << c.what;
    EXPECT_EQ(logo.text_colors, c.text) << c.what;
  }
}

// STYLE_UNSET counts as invalid here, so it has to go through resolve_style first. Even with a
// scheme given, the logo keeps its own art colours and block drawing.
TEST(ApplyStyle, InvalidStyleIsAnInternalErrorAndKeepsTheColours) {
  for (art_style style : {STYLE_INVALID, STYLE_UNSET}) {
    logo_record logo = catalogue_logo(LOGO_AMD_LONG);
    stream_capture cap;
    EXPECT_EQ(apply_style(logo, style, scheme), "\x1b[m");
    // rfind from position 0 matches only at the start, so text after the first line is allowed.
    EXPECT_EQ(cap.err().rfind(format_text("[ERROR]: Found invalid style (%d)\n", style), 0), 0u)
        << cap.err();
    EXPECT_TRUE(logo.draw_as_blocks);
    EXPECT_EQ(logo.art_colors[0], "\x1b[47;1m");
  }
}

}  // namespace
}  // namespace wafertop
