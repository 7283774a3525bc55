#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/color_scheme.hpp"
#include "cli/display_options.hpp"
#include "machine/facts.hpp"

// The makers' logos printed at the left of the report, and the choice of one
// for the maker's logo family and the terminal's width.
namespace wafertop {

struct logo_record {
  std::string_view art;  // rows with colour markups (see logos/logo_art.hpp)
  int32_t width = 0;     // visible columns of every row, the blank ones at the right included
  int32_t height = 0;
  // '#', '@' and '%' print as one cell in background colour 1, 2 or 3.
  bool draw_as_blocks = false;
  std::array<std::string, 3> art_colors;
  std::array<std::string, 2> text_colors;  // labels, values
  // The scheme the five colours were made from, for the logos whose own colours
  // are a scheme's 24-bit ones: the styles remake them from it when no other
  // scheme is given. None where the colours are fixed terminal codes.
  std::optional<color_scheme> own_scheme;
};

enum logo_id : int32_t {
  LOGO_AMD_SHORT = 0,
  LOGO_AMD_LONG = 1,
  LOGO_INTEL_OLD_SHORT = 2,
  LOGO_INTEL_OLD_LONG = 3,
  LOGO_INTEL_NEW_SHORT = 4,
  LOGO_INTEL_NEW_LONG = 5,
  LOGO_ARM_SHORT = 6,
  LOGO_ARM_LONG = 7,
  LOGO_APPLE_SHORT = 8,
  LOGO_APPLE_LONG = 9,
  LOGO_SAMSUNG_SHORT = 10,
  LOGO_SAMSUNG_LONG = 11,
  LOGO_MEDIATEK_SHORT = 12,
  LOGO_MEDIATEK_LONG = 13,
  LOGO_QUALCOMM_SHORT = 14,
  LOGO_QUALCOMM_LONG = 15,
  LOGO_NVIDIA_SHORT = 16,
  LOGO_NVIDIA_LONG = 17,
  LOGO_RISCV_SHORT = 18,
  LOGO_RISCV_LONG = 19,
  LOGO_EMPTY = 20,  // any other vendor; always the last entry
};
inline constexpr std::size_t LOGO_COUNT = LOGO_EMPTY + 1;

// The catalogue entry as stored, with its own colours.
const logo_record& catalogue_logo(logo_id id);

// True when terminal_width - (logo width + text_width) >= 0.
bool logo_fits(int32_t terminal_width, const logo_record& logo, uint32_t text_width);

// The long logo when asked for or when it fits beside the text, else the short.
const logo_record& pick_logo_size(const logo_record& long_logo, const logo_record& short_logo,
                                  int32_t terminal_width, uint32_t text_width,
                                  const logo_options& options);

// The newer Intel lettering when asked for, the older emblem when asked for,
// otherwise the newer one for Rocket Lake and the Intel parts after it.
bool use_new_intel_logo(const machine_facts& facts, const logo_options& options);

// A copy of the logo to print, for the styles to recolour: the long or the short
// one of the family (Intel in the lettering the flag says), the empty logo for
// the empty family.
logo_record choose_logo(logo_family family, bool new_intel_logo, int32_t terminal_width,
                        uint32_t text_width, const logo_options& options);

}  // namespace wafertop
