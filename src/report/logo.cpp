#include "report/logo.hpp"

#include <algorithm>

#include "report/logos/amd_logo_long.hpp"
#include "report/logos/amd_logo_short.hpp"
#include "report/logos/apple_logo_long.hpp"
#include "report/logos/apple_logo_short.hpp"
#include "report/logos/arm_logo_long.hpp"
#include "report/logos/arm_logo_short.hpp"
#include "report/logos/intel_new_logo_long.hpp"
#include "report/logos/intel_new_logo_short.hpp"
#include "report/logos/intel_old_logo_long.hpp"
#include "report/logos/intel_old_logo_short.hpp"
#include "report/logos/mediatek_logo_long.hpp"
#include "report/logos/mediatek_logo_short.hpp"
#include "report/logos/nvidia_logo_long.hpp"
#include "report/logos/nvidia_logo_short.hpp"
#include "report/logos/qualcomm_logo_long.hpp"
#include "report/logos/qualcomm_logo_short.hpp"
#include "report/logos/riscv_logo_long.hpp"
#include "report/logos/riscv_logo_short.hpp"
#include "report/logos/samsung_logo_long.hpp"
#include "report/logos/samsung_logo_short.hpp"
#include "report/style.hpp"

namespace wafertop {
namespace {

using logos::art_is_well_formed;
using logos::logo_art;

// With height 0 the printing loops take no art rows from it, and plan_layout counts its width as 1
// to keep a blank before the text.
constexpr logo_art empty_logo{0, 0, ""};

// Colours of a logo's own: a named scheme's five, with a maker's art colours 1
// to 3 in place of the scheme's where it has them (the labels and values keep
// the scheme's colours).
struct own_colors {
  const char* scheme;
  std::optional<std::array<rgb_color, 3>> art;
};

constexpr rgb_color BLACK{0, 0, 0};

// The arm scheme with a maker's art colours 1 and 2, and black as colour 3.
constexpr own_colors arm_scheme_with(rgb_color art1, rgb_color art2) {
  return {"arm", std::array<rgb_color, 3>{art1, art2, BLACK}};
}

// One colour for each maker's art (colour 2 the same, as in the arm scheme), and
// RISC-V's blue and gold.
constexpr own_colors ARM{"arm", std::nullopt};
constexpr own_colors APPLE = arm_scheme_with({166, 166, 166}, {166, 166, 166});
constexpr own_colors SAMSUNG = arm_scheme_with({20, 40, 160}, {20, 40, 160});
constexpr own_colors MEDIATEK = arm_scheme_with({236, 170, 0}, {236, 170, 0});
constexpr own_colors QUALCOMM = arm_scheme_with({50, 83, 220}, {50, 83, 220});
constexpr own_colors NVIDIA = arm_scheme_with({118, 185, 0}, {118, 185, 0});
constexpr own_colors RISCV = arm_scheme_with({40, 50, 120}, {253, 181, 21});

struct catalogue_row {
  const logo_art* art;
  bool blocks;
  const char* art1;
  const char* art2;
  const char* art3;
  const char* label;
  const char* value;
  const own_colors* own;  // colours of the logo's own instead of the five codes, or null
};

// Terminal colour codes: 36 cyan, 37 white, 32 green, 44 blue; 4x is the same
// colour as background, ";1" bold.
constexpr const char* FG_CYAN = "\x1b[36;1m";
constexpr const char* FG_WHITE = "\x1b[37;1m";
constexpr const char* FG_GREEN = "\x1b[32;1m";
constexpr const char* BG_CYAN = "\x1b[46;1m";
constexpr const char* BG_WHITE = "\x1b[47;1m";
constexpr const char* BG_GREEN = "\x1b[42;1m";
constexpr const char* BG_BLUE = "\x1b[44;1m";
constexpr const char* NONE = "";

// Indexed by logo_id.
// clang-format off
constexpr catalogue_row catalogue_rows[] = {
    // art                          blocks art 1     art 2     art 3    label     value     own
    {&logos::amd_logo_short,       false, FG_WHITE, FG_GREEN, NONE,    FG_WHITE, FG_GREEN, nullptr},
    {&logos::amd_logo_long,        true,  BG_WHITE, BG_GREEN, NONE,    FG_WHITE, FG_GREEN, nullptr},
    {&logos::intel_old_logo_short, false, FG_CYAN,  NONE,     NONE,    FG_CYAN,  FG_WHITE, nullptr},
    {&logos::intel_old_logo_long,  true,  BG_CYAN,  BG_WHITE, NONE,    FG_CYAN,  FG_WHITE, nullptr},
    {&logos::intel_new_logo_short, false, FG_CYAN,  NONE,     NONE,    FG_CYAN,  FG_WHITE, nullptr},
    {&logos::intel_new_logo_long,  true,  BG_CYAN,  BG_WHITE, BG_BLUE, FG_CYAN,  FG_WHITE, nullptr},
    {&logos::arm_logo_short,       false, NONE,     NONE,     NONE,    NONE,     NONE,     &ARM},
    {&logos::arm_logo_long,        true,  NONE,     NONE,     NONE,    NONE,     NONE,     &ARM},
    {&logos::apple_logo_short,     false, NONE,     NONE,     NONE,    NONE,     NONE,     &APPLE},
    {&logos::apple_logo_long,      true,  NONE,     NONE,     NONE,    NONE,     NONE,     &APPLE},
    {&logos::samsung_logo_short,   false, NONE,     NONE,     NONE,    NONE,     NONE,     &SAMSUNG},
    {&logos::samsung_logo_long,    true,  NONE,     NONE,     NONE,    NONE,     NONE,     &SAMSUNG},
    {&logos::mediatek_logo_short,  false, NONE,     NONE,     NONE,    NONE,     NONE,     &MEDIATEK},
    {&logos::mediatek_logo_long,   true,  NONE,     NONE,     NONE,    NONE,     NONE,     &MEDIATEK},
    {&logos::qualcomm_logo_short,  false, NONE,     NONE,     NONE,    NONE,     NONE,     &QUALCOMM},
    {&logos::qualcomm_logo_long,   true,  NONE,     NONE,     NONE,    NONE,     NONE,     &QUALCOMM},
    {&logos::nvidia_logo_short,    false, NONE,     NONE,     NONE,    NONE,     NONE,     &NVIDIA},
    {&logos::nvidia_logo_long,     true,  NONE,     NONE,     NONE,    NONE,     NONE,     &NVIDIA},
    {&logos::riscv_logo_short,     false, NONE,     NONE,     NONE,    NONE,     NONE,     &RISCV},
    {&logos::riscv_logo_long,      true,  NONE,     NONE,     NONE,    NONE,     NONE,     &RISCV},
    {&empty_logo,                  false, NONE,     NONE,     NONE,    NONE,     NONE,     nullptr},
};
// clang-format on

static_assert(std::size(catalogue_rows) == LOGO_COUNT, "one catalogue row for every logo_id");
static_assert(std::all_of(std::begin(catalogue_rows), std::end(catalogue_rows),
                          [](const catalogue_row& row) { return art_is_well_formed(*row.art); }),
              "every logo's art is well formed");

logo_record make_record(const catalogue_row& row) {
  logo_record record{row.art->art,
                     row.art->width,
                     row.art->height,
                     row.blocks,
                     {row.art1, row.art2, row.art3},
                     {row.label, row.value},
                     std::nullopt};
  color_scheme scheme;
  if (row.own != nullptr && parse_color_scheme(row.own->scheme, scheme)) {
    if (row.own->art) std::copy(row.own->art->begin(), row.own->art->end(), scheme.begin());
    record.own_scheme = scheme;
    apply_scheme(record, scheme);
  }
  return record;
}

// Built on the first call, so the schemes are parsed only when a logo is needed, and exactly once
// even with several threads. The references handed out stay valid because the array is never
// rebuilt.
const std::array<logo_record, LOGO_COUNT>& catalogue() {
  static const std::array<logo_record, LOGO_COUNT> records = [] {
    std::array<logo_record, LOGO_COUNT> all;
    for (std::size_t i = 0; i < LOGO_COUNT; ++i)
      all[i] = make_record(catalogue_rows[i]);
    return all;
  }();
  return records;
}

// The long and the short logo of each family (Intel's older emblem here; the
// newer lettering when the flag asks for it). The empty family has the empty
// logo in both sizes, whatever the options.
struct family_row {
  logo_family family;
  logo_id long_logo;
  logo_id short_logo;
};

// clang-format off
constexpr family_row family_rows[] = {
    // family               long                  short
    {logo_family::empty,    LOGO_EMPTY,           LOGO_EMPTY},
    {logo_family::intel,    LOGO_INTEL_OLD_LONG,  LOGO_INTEL_OLD_SHORT},
    {logo_family::amd,      LOGO_AMD_LONG,        LOGO_AMD_SHORT},
    {logo_family::arm,      LOGO_ARM_LONG,        LOGO_ARM_SHORT},
    {logo_family::apple,    LOGO_APPLE_LONG,      LOGO_APPLE_SHORT},
    {logo_family::samsung,  LOGO_SAMSUNG_LONG,    LOGO_SAMSUNG_SHORT},
    {logo_family::mediatek, LOGO_MEDIATEK_LONG,   LOGO_MEDIATEK_SHORT},
    {logo_family::qualcomm, LOGO_QUALCOMM_LONG,   LOGO_QUALCOMM_SHORT},
    {logo_family::nvidia,   LOGO_NVIDIA_LONG,     LOGO_NVIDIA_SHORT},
    {logo_family::riscv,    LOGO_RISCV_LONG,      LOGO_RISCV_SHORT},
};
// clang-format on

}  // namespace

// The id must be below LOGO_COUNT, as the array access does not check its index.
const logo_record& catalogue_logo(logo_id id) {
  return catalogue()[static_cast<std::size_t>(id)];
}

// An exact fit counts: a logo 45 columns wide with 50 columns of text fits a terminal of 95
// columns, but not one of 94.
bool logo_fits(int32_t terminal_width, const logo_record& logo, uint32_t text_width) {
  // Wide arithmetic: the difference of the 32-bit values never overflows.
  const int64_t needed = int64_t{logo.width} + int64_t{text_width};
  return int64_t{terminal_width} - needed >= 0;
}

// The long option wins if both are set, and either option skips the width test, so a forced long
// logo may be too wide; plan_layout then adapts the fields. The short logo is returned without
// checking that it fits. The result refers to one of the two arguments and lives only as long as
// they do.
const logo_record& pick_logo_size(const logo_record& long_logo, const logo_record& short_logo,
                                  int32_t terminal_width, uint32_t text_width,
                                  const logo_options& options) {
  if (options.long_logo) return long_logo;
  if (options.short_logo) return short_logo;
  return logo_fits(terminal_width, long_logo, text_width) ? long_logo : short_logo;
}

bool use_new_intel_logo(const machine_facts& facts, const logo_options& options) {
  if (options.intel_new) return true;
  if (options.intel_old) return false;
  return facts.new_intel_logo;
}

logo_record choose_logo(logo_family family, bool new_intel_logo, int32_t terminal_width,
                        uint32_t text_width, const logo_options& options) {
  // Any value outside the table draws nothing, as the empty family does.
  const family_row* row =
      std::find_if(std::begin(family_rows), std::end(family_rows),
                   [family](const family_row& r) { return r.family == family; });
  if (row == std::end(family_rows)) row = &family_rows[0];
  const bool intel_new = family == logo_family::intel && new_intel_logo;
  return pick_logo_size(catalogue_logo(intel_new ? LOGO_INTEL_NEW_LONG : row->long_logo),
                        catalogue_logo(intel_new ? LOGO_INTEL_NEW_SHORT : row->short_logo),
                        terminal_width, text_width, options);
}

}  // namespace wafertop
