#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "cli/color_scheme.hpp"

// How the report is drawn, as the command line chose it: plain data that the
// option parser fills and the renderers read.
namespace wafertop {

enum art_style : int32_t {
  STYLE_UNSET = 0,
  STYLE_FANCY = 1,
  STYLE_RETRO = 2,
  STYLE_LEGACY = 3,
  STYLE_INVALID = 4,
};

inline constexpr std::array<const char*, 5> style_names{nullptr, "fancy", "retro", "legacy",
                                                        nullptr};

// The logo choices. The option parser never leaves both of a pair set.
struct logo_options {
  bool long_logo = false;   // --logo-long
  bool short_logo = false;  // --logo-short
  bool intel_new = false;   // --logo-intel-new
  bool intel_old = false;   // --logo-intel-old
};

struct display_options {
  art_style style = STYLE_UNSET;       // STYLE_UNSET: chosen from the terminal and environment
  std::optional<color_scheme> colors;  // none: the logo's own colours
  logo_options logos;
  bool full_cpu_name = false;  // the brand string as it is, not shortened
};

}  // namespace wafertop
