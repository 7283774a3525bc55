#include "report/logo.hpp"

#include "report/logos/amd_logo_long.hpp"
#include "report/logos/amd_logo_short.hpp"
#include "report/logos/arm_logo_long.hpp"
#include "report/logos/arm_logo_short.hpp"
#include "report/logos/intel_new_logo_long.hpp"
#include "report/logos/intel_new_logo_short.hpp"
#include "report/logos/intel_old_logo_long.hpp"
#include "report/logos/intel_old_logo_short.hpp"
#include "report/style.hpp"

namespace wafertop {
namespace {

using logos::art_is_well_formed;
using logos::logo_art;

constexpr logo_art empty_logo{0, 0, ""};

static_assert(art_is_well_formed(logos::amd_logo_short));
static_assert(art_is_well_formed(logos::amd_logo_long));
static_assert(art_is_well_formed(logos::intel_old_logo_short));
static_assert(art_is_well_formed(logos::intel_old_logo_long));
static_assert(art_is_well_formed(logos::intel_new_logo_short));
static_assert(art_is_well_formed(logos::intel_new_logo_long));
static_assert(art_is_well_formed(logos::arm_logo_short));
static_assert(art_is_well_formed(logos::arm_logo_long));

struct catalogue_row {
  const logo_art* art;
  bool blocks;
  const char* art1;
  const char* art2;
  const char* art3;
  const char* label;
  const char* value;
  const char* scheme;  // a named scheme giving all five colours instead, or null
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
    // art                          blocks art 1     art 2     art 3    label     value     scheme
    {&logos::amd_logo_short,       false, FG_WHITE, FG_GREEN, NONE,    FG_WHITE, FG_GREEN, nullptr},
    {&logos::amd_logo_long,        true,  BG_WHITE, BG_GREEN, NONE,    FG_WHITE, FG_GREEN, nullptr},
    {&logos::intel_old_logo_short, false, FG_CYAN,  NONE,     NONE,    FG_CYAN,  FG_WHITE, nullptr},
    {&logos::intel_old_logo_long,  true,  BG_CYAN,  BG_WHITE, NONE,    FG_CYAN,  FG_WHITE, nullptr},
    {&logos::intel_new_logo_short, false, FG_CYAN,  NONE,     NONE,    FG_CYAN,  FG_WHITE, nullptr},
    {&logos::intel_new_logo_long,  true,  BG_CYAN,  BG_WHITE, BG_BLUE, FG_CYAN,  FG_WHITE, nullptr},
    {&logos::arm_logo_short,       false, NONE,     NONE,     NONE,    NONE,     NONE,     "arm"},
    {&logos::arm_logo_long,        true,  NONE,     NONE,     NONE,    NONE,     NONE,     "arm"},
    {&empty_logo,                  false, NONE,     NONE,     NONE,    NONE,     NONE,     nullptr},
};
// clang-format on

static_assert(std::size(catalogue_rows) == LOGO_COUNT, "one catalogue row for every logo_id");

logo_record make_record(const catalogue_row& row) {
  logo_record record{row.art->art,
                     row.art->width,
                     row.art->height,
                     row.blocks,
                     {row.art1, row.art2, row.art3},
                     {row.label, row.value},
                     std::nullopt};
  color_scheme scheme;
  if (row.scheme != nullptr && parse_color_scheme(row.scheme, scheme)) {
    record.own_scheme = scheme;
    apply_scheme(record, scheme);
  }
  return record;
}

const std::array<logo_record, LOGO_COUNT>& catalogue() {
  static const std::array<logo_record, LOGO_COUNT> records = [] {
    std::array<logo_record, LOGO_COUNT> all;
    for (std::size_t i = 0; i < LOGO_COUNT; ++i)
      all[i] = make_record(catalogue_rows[i]);
    return all;
  }();
  return records;
}

}  // namespace

const logo_record& catalogue_logo(logo_id id) {
  return catalogue()[static_cast<std::size_t>(id)];
}

bool logo_fits(int32_t terminal_width, const logo_record& logo, uint32_t text_width) {
  // Wide arithmetic: the difference of the 32-bit values never overflows.
  const int64_t needed = int64_t{logo.width} + int64_t{text_width};
  return int64_t{terminal_width} - needed >= 0;
}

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

logo_record choose_logo(logo_key key, bool new_intel_logo, int32_t terminal_width,
                        uint32_t text_width, const logo_options& options) {
  switch (key) {
    case logo_key::intel:
      if (new_intel_logo)
        return pick_logo_size(catalogue_logo(LOGO_INTEL_NEW_LONG),
                              catalogue_logo(LOGO_INTEL_NEW_SHORT), terminal_width, text_width,
                              options);
      return pick_logo_size(catalogue_logo(LOGO_INTEL_OLD_LONG),
                            catalogue_logo(LOGO_INTEL_OLD_SHORT), terminal_width, text_width,
                            options);
    case logo_key::amd:
      return pick_logo_size(catalogue_logo(LOGO_AMD_LONG), catalogue_logo(LOGO_AMD_SHORT),
                            terminal_width, text_width, options);
    case logo_key::arm:
      return pick_logo_size(catalogue_logo(LOGO_ARM_LONG), catalogue_logo(LOGO_ARM_SHORT),
                            terminal_width, text_width, options);
    default:
      return catalogue_logo(LOGO_EMPTY);
  }
}

}  // namespace wafertop
