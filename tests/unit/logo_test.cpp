/*
 * Checks the logo catalogue and the choice of a logo from it. The catalogue tests hold each entry
 * against a table of expected sizes and colours, then take its art apart with split_rows, which
 * turns the single stream of characters and colour markups into rows, to check the drawing itself.
 * The choice tests call choose_logo with a family, a terminal width, a text width and options, and
 * compare the result with the catalogue entry expected. The last ones cover the width comparison
 * at its numeric limits and the rule that picks the newer Intel lettering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "arch/x86/x86_facts.hpp"
#include "report/logo.hpp"

namespace wafertop {
namespace {

// What one catalogue entry must look like. Width and height count visible characters, without the
// colour markups in the art. The table below is indexed by logo_id, so a new logo needs its case
// at the same position as in the enumeration.
struct catalogue_case {
  logo_id id;
  const char* name;
  int32_t width;
  int32_t height;
  // Block logos are filled with background colours, the others written as characters in foreground
  // colours; the escapes in art_colors follow this choice.
  bool blocks;
  // The colours that $C1, $C2 and $C3 select, in that order; an empty string is a colour the entry
  // does not have.
  std::array<const char*, 3> art_colors;
  // Foreground escapes in block logos too, since the text beside the logo is written as
  // characters. In the arm scheme the first is for labels and the second for values.
  std::array<const char*, 2> text_colors;
};

// The 24-bit forms of the arm scheme's colours: 000,145,189 for art and
// values, 000,000,000 as art colour 3, 240,240,240 for labels.
constexpr const char* ARM_BG = "\x1b[48;2;000;145;189m";
// The foreground form adds bold in front, the background form has none. The numbers are padded to
// three digits, and the tests compare whole strings, so 0 must be written as 000 here.
constexpr const char* ARM_FG = "\x1b[1m\x1b[38;2;000;145;189m";
constexpr const char* BLACK_BG = "\x1b[48;2;000;000;000m";
constexpr const char* BLACK_FG = "\x1b[1m\x1b[38;2;000;000;000m";
constexpr const char* LABEL_FG = "\x1b[1m\x1b[38;2;240;240;240m";

// The makers' art colours in the same two forms; their labels and values keep
// the arm scheme's colours.
constexpr const char* APPLE_BG = "\x1b[48;2;166;166;166m";
constexpr const char* APPLE_FG = "\x1b[1m\x1b[38;2;166;166;166m";
// As for the other makers, the long logo takes the BG form and the short one the FG form.
constexpr const char* SAMSUNG_BG = "\x1b[48;2;020;040;160m";
constexpr const char* SAMSUNG_FG = "\x1b[1m\x1b[38;2;020;040;160m";
constexpr const char* MEDIATEK_BG = "\x1b[48;2;236;170;000m";
constexpr const char* MEDIATEK_FG = "\x1b[1m\x1b[38;2;236;170;000m";
constexpr const char* QUALCOMM_BG = "\x1b[48;2;050;083;220m";
constexpr const char* QUALCOMM_FG = "\x1b[1m\x1b[38;2;050;083;220m";
constexpr const char* NVIDIA_BG = "\x1b[48;2;118;185;000m";
constexpr const char* NVIDIA_FG = "\x1b[1m\x1b[38;2;118;185;000m";
// RISC-V is the one maker here with two art colours, blue for slot 1 and gold for slot 2; the
// others repeat one colour in both slots.
constexpr const char* RISCV_BLUE_BG = "\x1b[48;2;040;050;120m";
constexpr const char* RISCV_BLUE_FG = "\x1b[1m\x1b[38;2;040;050;120m";
constexpr const char* RISCV_GOLD_BG = "\x1b[48;2;253;181;021m";
constexpr const char* RISCV_GOLD_FG = "\x1b[1m\x1b[38;2;253;181;021m";

// One case per logo_id, in the order of the enumeration.
// clang-format off
constexpr catalogue_case catalogue_cases[] = {
    {LOGO_AMD_SHORT,       "amd_logo_short",       39, 15, false, {"\x1b[37;1m", "\x1b[32;1m", ""},          {"\x1b[37;1m", "\x1b[32;1m"}},
    {LOGO_AMD_LONG,        "amd_logo_long",        62, 19, true,  {"\x1b[47;1m", "\x1b[42;1m", ""},          {"\x1b[37;1m", "\x1b[32;1m"}},
    {LOGO_INTEL_OLD_SHORT, "intel_old_logo_short", 48, 14, false, {"\x1b[36;1m", "", ""},                    {"\x1b[36;1m", "\x1b[37;1m"}},
    {LOGO_INTEL_OLD_LONG,  "intel_old_logo_long",  62, 19, true,  {"\x1b[46;1m", "\x1b[47;1m", ""},          {"\x1b[36;1m", "\x1b[37;1m"}},
    {LOGO_INTEL_NEW_SHORT, "intel_new_logo_short", 51,  9, false, {"\x1b[36;1m", "", ""},                    {"\x1b[36;1m", "\x1b[37;1m"}},
    {LOGO_INTEL_NEW_LONG,  "intel_new_logo_long",  57, 14, true,  {"\x1b[46;1m", "\x1b[47;1m", "\x1b[44;1m"}, {"\x1b[36;1m", "\x1b[37;1m"}},
    {LOGO_ARM_SHORT,       "arm_logo_short",       39, 10, false, {ARM_FG, ARM_FG, BLACK_FG},               {LABEL_FG, ARM_FG}},
    {LOGO_ARM_LONG,        "arm_logo_long",        58, 14, true,  {ARM_BG, ARM_BG, BLACK_BG},               {LABEL_FG, ARM_FG}},
    {LOGO_APPLE_SHORT,     "apple_logo_short",     26, 11, false, {APPLE_FG, APPLE_FG, BLACK_FG},           {LABEL_FG, ARM_FG}},
    {LOGO_APPLE_LONG,      "apple_logo_long",      31, 15, true,  {APPLE_BG, APPLE_BG, BLACK_BG},           {LABEL_FG, ARM_FG}},
    {LOGO_SAMSUNG_SHORT,   "samsung_logo_short",   38,  9, false, {SAMSUNG_FG, SAMSUNG_FG, BLACK_FG},       {LABEL_FG, ARM_FG}},
    {LOGO_SAMSUNG_LONG,    "samsung_logo_long",    58, 13, true,  {SAMSUNG_BG, SAMSUNG_BG, BLACK_BG},       {LABEL_FG, ARM_FG}},
    {LOGO_MEDIATEK_SHORT,  "mediatek_logo_short",  38,  9, false, {MEDIATEK_FG, MEDIATEK_FG, BLACK_FG},     {LABEL_FG, ARM_FG}},
    {LOGO_MEDIATEK_LONG,   "mediatek_logo_long",   58, 13, true,  {MEDIATEK_BG, MEDIATEK_BG, BLACK_BG},     {LABEL_FG, ARM_FG}},
    {LOGO_QUALCOMM_SHORT,  "qualcomm_logo_short",  39, 10, false, {QUALCOMM_FG, QUALCOMM_FG, BLACK_FG},     {LABEL_FG, ARM_FG}},
    {LOGO_QUALCOMM_LONG,   "qualcomm_logo_long",   58, 13, true,  {QUALCOMM_BG, QUALCOMM_BG, BLACK_BG},     {LABEL_FG, ARM_FG}},
    {LOGO_NVIDIA_SHORT,    "nvidia_logo_short",    38, 10, false, {NVIDIA_FG, NVIDIA_FG, BLACK_FG},         {LABEL_FG, ARM_FG}},
    {LOGO_NVIDIA_LONG,     "nvidia_logo_long",     56, 14, true,  {NVIDIA_BG, NVIDIA_BG, BLACK_BG},         {LABEL_FG, ARM_FG}},
    {LOGO_RISCV_SHORT,     "riscv_logo_short",     36, 10, false, {RISCV_BLUE_FG, RISCV_GOLD_FG, BLACK_FG}, {LABEL_FG, ARM_FG}},
    {LOGO_RISCV_LONG,      "riscv_logo_long",      54, 14, true,  {RISCV_BLUE_BG, RISCV_GOLD_BG, BLACK_BG}, {LABEL_FG, ARM_FG}},
    {LOGO_EMPTY,           "empty_logo",            0,  0, false, {"", "", ""},                              {"", ""}},
};
// clang-format on
static_assert(std::size(catalogue_cases) == LOGO_COUNT, "a case for every catalogue entry");

// One row of the art stream: the markups in front of its characters and the
// characters themselves.
struct art_row {
  std::vector<std::string> markups;  // in order, with the column each stands before
  // Runs parallel to markups: the number of visible characters in front of each, so 0 means that
  // the markup opens the row.
  std::vector<int32_t> markup_columns;
  std::string text;  // visible characters
};

// Splits the stream into rows; fails the test on a markup that is followed by
// another markup or ends the art.
std::vector<art_row> split_rows(const logo_record& logo) {
  // A markup is a '$' and two more characters and takes no column. With width 4, "$C1## $C2@" is
  // one row with the text "## @", the markups $C1 and $C2 and the columns 0 and 3. An entry of
  // width 0 has no art, so the loop does not run and no rows come back.
  std::vector<art_row> rows;
  const std::string_view art = logo.art;
  art_row row;
  for (std::size_t p = 0; p < art.size(); ++p) {
    if (art[p] == '$') {
      EXPECT_LT(p + 3, art.size()) << "markup ends the art";
      // EXPECT_LT reports but does not stop, so the loop has to end here before art[p + 3] is read
      // past the end. An ASSERT cannot be used, as it needs a function that returns void.
      if (p + 3 >= art.size()) break;
      EXPECT_NE(art[p + 3], '$') << "two markups side by side at " << p;
      row.markups.emplace_back(art.substr(p, 3));
      row.markup_columns.push_back(static_cast<int32_t>(row.text.size()));
      // Two steps here and one by the loop pass the three characters of the markup.
      p += 2;
      continue;
    }
    row.text += art[p];
    // A row ends as soon as it has its width in visible characters. A markup behind the last one
    // therefore belongs to the next row, at column 0.
    if (static_cast<int32_t>(row.text.size()) == logo.width) {
      rows.push_back(row);
      row = {};
    }
  }
  // Anything left over means that the number of visible characters is not a multiple of the width.
  EXPECT_TRUE(row.text.empty() && row.markups.empty()) << "art ends inside a row";
  return rows;
}

// Counts the characters that take a column, "$C1## " giving 3. It knows nothing of rows, so it
// checks the total size independently of split_rows.
std::size_t visible_length(std::string_view art) {
  std::size_t n = 0;
  for (std::size_t p = 0; p < art.size(); ++p) {
    if (art[p] == '$') {
      p += 2;
      continue;
    }
    ++n;
  }
  return n;
}

// Goes through the table and the catalogue together, comparing size, drawing mode and colours
// exactly, then checks that the art really fills width times height.
TEST(LogoCatalogue, EntriesHaveTheirSizesDrawingAndColours) {
  for (std::size_t id = 0; id < LOGO_COUNT; ++id) {
    const catalogue_case& c = catalogue_cases[id];
    const logo_record& logo = catalogue_logo(c.id);
    SCOPED_TRACE(c.name);
    // The case at position id must be for that id. Together with the assertion on the table's
    // size, this shows that each logo_id has its case.
    EXPECT_EQ(static_cast<std::size_t>(c.id), id);
    EXPECT_EQ(logo.width, c.width);
    EXPECT_EQ(logo.height, c.height);
    EXPECT_EQ(logo.draw_as_blocks, c.blocks);
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(logo.art_colors[i], c.art_colors[i]) << i;
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_EQ(logo.text_colors[i], c.text_colors[i]) << i;
    EXPECT_EQ(visible_length(logo.art),
              static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height));
    // The total above could be right while a markup is misplaced; splitting also runs the checks
    // inside split_rows.
    EXPECT_EQ(split_rows(logo).size(), static_cast<std::size_t>(c.height));
  }
}

// Every markup selects a colour the entry has (or the reset), and block logos
// hold nothing but cells and blanks, so no stray character prints uncoloured.
TEST(LogoCatalogue, MarkupsAndCharactersAreUsable) {
  for (const catalogue_case& c : catalogue_cases) {
    SCOPED_TRACE(c.name);
    const logo_record& logo = catalogue_logo(c.id);
    for (const art_row& row : split_rows(logo)) {
      for (const std::string& m : row.markups) {
        ASSERT_EQ(m.substr(0, 2), "$C");
        // $CR is the reset and needs no colour of the entry.
        if (m[2] == 'R') continue;
        ASSERT_TRUE(m[2] >= '1' && m[2] <= '3') << m;
        // The digit counts from 1 and the array from 0, so $C3 looks at art_colors[2]. An entry
        // that leaves the third colour empty must not use $C3.
        EXPECT_FALSE(logo.art_colors[static_cast<std::size_t>(m[2] - '1')].empty()) << m;
      }
      if (logo.draw_as_blocks) {
        EXPECT_EQ(row.text.find_first_not_of(" #@%"), std::string::npos) << row.text;
      }
      // back() needs a character, which split_rows ensures by returning rows of full width only;
      // the empty logo has no rows at all.
      EXPECT_EQ(row.text.back(), ' ') << "no blank column at the right: " << row.text;
    }
  }
}

// The markup at column 0 of each row, or an empty string if the row has none there, even when one
// follows further to the right. The result has one element for each row.
std::vector<std::string> first_markups(logo_id id) {
  std::vector<std::string> firsts;
  for (const art_row& row : split_rows(catalogue_logo(id))) {
    const bool opens = !row.markups.empty() && row.markup_columns[0] == 0;
    firsts.push_back(opens ? row.markups[0] : "");
  }
  return firsts;
}

// A row that sets its colour at the start does not depend on the colour left over from the row
// before. The short AMD logo changes from colour 2 to colour 1 between its two halves.
TEST(LogoCatalogue, RowsOpenWithTheirMarkups) {
  const std::vector<std::string> amd_short = first_markups(LOGO_AMD_SHORT);
  for (std::size_t r = 0; r < 8; ++r)
    EXPECT_EQ(amd_short[r], "$C2") << "row " << r + 1;
  // Row 9 separates the halves; it may open with either colour, so only the presence of a markup
  // is checked.
  EXPECT_FALSE(amd_short[8].empty()) << "the blank row 9 still sets its colour";
  for (std::size_t r = 9; r < 15; ++r)
    EXPECT_EQ(amd_short[r], "$C1") << "row " << r + 1;

  // The entries missing from this list are the short AMD logo, checked above, the long new Intel
  // logo, which has no markups, and the empty one, which has no rows.
  for (logo_id id :
       {LOGO_AMD_LONG, LOGO_INTEL_OLD_SHORT, LOGO_INTEL_OLD_LONG, LOGO_INTEL_NEW_SHORT,
        LOGO_ARM_SHORT, LOGO_ARM_LONG, LOGO_APPLE_SHORT, LOGO_APPLE_LONG, LOGO_SAMSUNG_SHORT,
        LOGO_SAMSUNG_LONG, LOGO_MEDIATEK_SHORT, LOGO_MEDIATEK_LONG, LOGO_QUALCOMM_SHORT,
        LOGO_QUALCOMM_LONG, LOGO_NVIDIA_SHORT, LOGO_NVIDIA_LONG, LOGO_RISCV_SHORT, LOGO_RISCV_LONG})
    for (const std::string& first : first_markups(id))
      EXPECT_EQ(first, "$C1") << id;

  // This entry has three art colours but no markup to select them, so what tells its cells apart
  // is the character in each.
  EXPECT_EQ(catalogue_logo(LOGO_INTEL_NEW_LONG).art.find('$'), std::string_view::npos);
}

// Rows 1 to 6 and 13 to 19 are blank with a single markup. Rows 7 to 12 carry letters in '@'
// cells, then a $C2, then the emblem in '#' cells.
TEST(LogoCatalogue, AmdLongHoldsLettersThenEmblemInTheMiddleRows) {
  const std::vector<art_row> rows = split_rows(catalogue_logo(LOGO_AMD_LONG));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r + 1);
    const art_row& row = rows[r];
    if (r < 6 || r >= 12) {
      EXPECT_EQ(row.text.find_first_not_of(' '), std::string::npos);
      EXPECT_EQ(row.markups.size(), 1u);
      continue;
    }
    // Asserted, since the second markup and its column are used below.
    ASSERT_EQ(row.markups.size(), 2u);
    EXPECT_EQ(row.markups[1], "$C2");
    // The column of the second markup cuts the row in two. Each half must hold its own kind of
    // cell and none of the other, so a markup that is one column off and takes in a neighbouring
    // cell fails.
    const auto emblem = static_cast<std::size_t>(row.markup_columns[1]);
    EXPECT_EQ(row.text.substr(0, emblem).find('#'), std::string::npos);
    EXPECT_NE(row.text.substr(0, emblem).find('@'), std::string::npos);
    EXPECT_EQ(row.text.substr(emblem).find('@'), std::string::npos);
    EXPECT_NE(row.text.substr(emblem).find('#'), std::string::npos);
  }
}

// Each run of '#' must close with exactly one '@' followed by a blank: " ##@ " passes, while "## "
// lacks the shadow and "##@@" has one too many.
TEST(LogoCatalogue, OlderIntelLongRunsEndInOneShadowCell) {
  for (const art_row& row : split_rows(catalogue_logo(LOGO_INTEL_OLD_LONG))) {
    for (std::size_t i = 0; i < row.text.size(); ++i) {
      const char c = row.text[i];
      // Beyond either end of the row counts as blank. A '#' in the last column therefore fails, as
      // does an '@' in the first.
      const char before = i > 0 ? row.text[i - 1] : ' ';
      const char after = i + 1 < row.text.size() ? row.text[i + 1] : ' ';
      if (c == '#') {
        EXPECT_TRUE(after == '#' || after == '@') << row.text;
      }
      if (c == '@') {
        EXPECT_EQ(before, '#') << row.text;
        EXPECT_EQ(after, ' ') << row.text;
      }
    }
  }
}

// The outer columns are blank and the columns between them, 55 of 57, have no gap, so the drawing
// is a full rectangle with the lettering made by cells of another kind.
TEST(LogoCatalogue, NewerIntelLongIsARectangleWithOneBlankColumnEachSide) {
  const logo_record& logo = catalogue_logo(LOGO_INTEL_NEW_LONG);
  // Counts the '%' cells over the whole logo. At least one must be there, or the third art colour
  // would go unused.
  std::size_t cells_3 = 0;
  for (const art_row& row : split_rows(logo)) {
    EXPECT_EQ(row.text.front(), ' ');
    EXPECT_EQ(row.text.back(), ' ');
    const std::string inner = row.text.substr(1, row.text.size() - 2);
    EXPECT_EQ(inner.find(' '), std::string::npos) << row.text;
    for (char c : inner)
      cells_3 += c == '%';
  }
  EXPECT_GT(cells_3, 0u);
}

// The logos of the ARM makers and RISC-V, each a long and a short one, beside
// the arm lettering they stand in for.
struct family_case {
  logo_family family;
  const char* name;
  // The long logo comes first here, while the enumeration and the catalogue table put the short
  // one first. Both fields have the same type, so a swapped pair compiles; the size test below
  // catches it through draw_as_blocks.
  logo_id long_logo;
  logo_id short_logo;
};

// clang-format off
constexpr family_case arm_lettering{logo_family::arm, "arm", LOGO_ARM_LONG, LOGO_ARM_SHORT};
// The arm lettering is held apart from this table because the tests measure the makers' logos
// against it.
constexpr family_case maker_families[] = {
    {logo_family::apple,    "apple",    LOGO_APPLE_LONG,    LOGO_APPLE_SHORT},
    {logo_family::samsung,  "samsung",  LOGO_SAMSUNG_LONG,  LOGO_SAMSUNG_SHORT},
    {logo_family::mediatek, "mediatek", LOGO_MEDIATEK_LONG, LOGO_MEDIATEK_SHORT},
    {logo_family::qualcomm, "qualcomm", LOGO_QUALCOMM_LONG, LOGO_QUALCOMM_SHORT},
    {logo_family::nvidia,   "nvidia",   LOGO_NVIDIA_LONG,   LOGO_NVIDIA_SHORT},
    {logo_family::riscv,    "riscv",    LOGO_RISCV_LONG,    LOGO_RISCV_SHORT},
};
// clang-format on

// The arm lettering and the makers' logos take their colours from the arm scheme,
// the makers' art colours put in place of its first three; every other entry
// has fixed colours.
TEST(LogoCatalogue, ArmAndMakerLogosHaveTheirOwnSchemes) {
  // The reference scheme comes from the parser by its name, so the catalogue and the named scheme
  // cannot drift apart unnoticed.
  color_scheme arm;
  ASSERT_TRUE(parse_color_scheme("arm", arm));
  std::vector<logo_id> own = {LOGO_ARM_LONG, LOGO_ARM_SHORT};
  for (const family_case& f : maker_families) {
    own.push_back(f.long_logo);
    own.push_back(f.short_logo);
  }
  for (const catalogue_case& c : catalogue_cases) {
    SCOPED_TRACE(c.name);
    const logo_record& logo = catalogue_logo(c.id);
    // For the AMD, Intel and empty entries there must be no scheme at all, not merely an equal
    // one.
    if (std::find(own.begin(), own.end(), c.id) == own.end()) {
      EXPECT_FALSE(logo.own_scheme.has_value());
      continue;
    }
    // Asserted before the scheme is dereferenced in the lines below.
    ASSERT_TRUE(logo.own_scheme.has_value());
    // Positions 0 to 2 are the art colours, 3 and 4 those of the text. The text colours match the
    // arm scheme in each of these logos, and art colour 3 is black.
    EXPECT_EQ((*logo.own_scheme)[3], arm[3]);
    EXPECT_EQ((*logo.own_scheme)[4], arm[4]);
    EXPECT_EQ((*logo.own_scheme)[2], (rgb_color{0, 0, 0}));
  }
  const logo_record& arm_long = catalogue_logo(LOGO_ARM_LONG);
  EXPECT_EQ(*arm_long.own_scheme, arm);
  // Two samples of the replaced art colours: the first colour of a one-colour maker, and the
  // second of RISC-V, which differs from its first.
  EXPECT_EQ((*catalogue_logo(LOGO_NVIDIA_SHORT).own_scheme)[0], (rgb_color{118, 185, 0}));
  EXPECT_EQ((*catalogue_logo(LOGO_RISCV_LONG).own_scheme)[1], (rgb_color{253, 181, 21}));
}

// The arm lettering and the one-colour makers draw in colour 1 alone; RISC-V
// draws "RISC-" in colour 1 and the V in colour 2, the markup in front of the V
// in every row that has it.
TEST(LogoCatalogue, MakerLogosDrawInTheirColours) {
  // RISC-V is left out of this list and checked separately in the second loop.
  std::vector<logo_id> one_colour = {LOGO_ARM_LONG, LOGO_ARM_SHORT};
  for (const family_case& f : maker_families) {
    if (f.family == logo_family::riscv) continue;
    one_colour.push_back(f.long_logo);
    one_colour.push_back(f.short_logo);
  }
  for (logo_id id : one_colour)
    for (const art_row& row : split_rows(catalogue_logo(id))) {
      // Exactly one markup in each row, blank rows included, so the colour is set once and not
      // changed within the row.
      EXPECT_EQ(row.markups, std::vector<std::string>{"$C1"}) << id << ": " << row.text;
      EXPECT_EQ(row.text.find_first_of("@%"), std::string::npos) << id << ": " << row.text;
    }
  for (logo_id id : {LOGO_RISCV_LONG, LOGO_RISCV_SHORT}) {
    const logo_record& logo = catalogue_logo(id);
    std::size_t gold_rows = 0;
    std::optional<int32_t> v_column;
    for (const art_row& row : split_rows(logo)) {
      SCOPED_TRACE(row.text);
      ASSERT_FALSE(row.markups.empty());
      EXPECT_EQ(row.markups[0], "$C1");
      // A row without the second markup must be blank: the V reaches through each row that has any
      // ink, so ink here would mean a missing $C2.
      if (row.markups.size() == 1) {
        EXPECT_EQ(row.text.find_first_not_of(' '), std::string::npos) << "ink without its colour";
        continue;
      }
      ASSERT_EQ(row.markups.size(), 2u);
      EXPECT_EQ(row.markups[1], "$C2");
      // The first inked row sets the column and the later ones are held to it.
      if (!v_column) v_column = row.markup_columns[1];
      EXPECT_EQ(row.markup_columns[1], *v_column) << "the V starts in one column";
      const auto v = static_cast<std::size_t>(row.markup_columns[1]);
      // The blocks: blue cells before the V, gold cells in it.
      if (logo.draw_as_blocks) {
        EXPECT_EQ(row.text.substr(0, v).find('@'), std::string::npos);
        EXPECT_EQ(row.text.substr(v).find('#'), std::string::npos);
      }
      // A $C2 with nothing but blanks behind it would select a colour for no purpose.
      EXPECT_NE(row.text.substr(v).find_first_not_of(' '), std::string::npos);
      ++gold_rows;
    }
    // Without this count a logo of blank rows would pass every check in the loop.
    EXPECT_GE(gold_rows, 6u) << id;
  }
}

// The drawing without its markups, so two logos that differ in colour alone compare as equal.
std::vector<std::string> visible_rows(logo_id id) {
  std::vector<std::string> rows;
  for (const art_row& row : split_rows(catalogue_logo(id)))
    rows.push_back(row.text);
  return rows;
}

// Each maker's short logo is drawn in characters and its long one in blocks,
// no wider than the arm lettering's sizes and about as tall.
TEST(LogoCatalogue, MakerLogosKeepWithinTheArmSizes) {
  const logo_record& arm_long = catalogue_logo(arm_lettering.long_logo);
  const logo_record& arm_short = catalogue_logo(arm_lettering.short_logo);
  // Pins the reference sizes, 58 and 39, since the limits below mean little if the arm lettering
  // itself changes.
  ASSERT_EQ(arm_long.width, 58);
  ASSERT_EQ(arm_short.width, 39);
  for (const family_case& f : maker_families) {
    SCOPED_TRACE(f.name);
    const logo_record& long_logo = catalogue_logo(f.long_logo);
    const logo_record& short_logo = catalogue_logo(f.short_logo);
    EXPECT_TRUE(long_logo.draw_as_blocks);
    EXPECT_FALSE(short_logo.draw_as_blocks);
    EXPECT_LE(long_logo.width, arm_long.width);
    EXPECT_LE(short_logo.width, arm_short.width);
    // Heights may differ by two rows either way: the long Apple logo has 15 rows against 14.
    // Widths have no such allowance and may only be smaller or equal.
    EXPECT_LE(std::abs(long_logo.height - arm_long.height), 2);
    EXPECT_LE(std::abs(short_logo.height - arm_short.height), 2);
    for (logo_id id : {f.long_logo, f.short_logo}) {
      const logo_record& logo = catalogue_logo(id);
      for (const std::string& row : visible_rows(id))
        EXPECT_EQ(row.size(), static_cast<std::size_t>(logo.width)) << row;
      // Ink on most rows, not a blank picture of the right size.
      std::size_t inked = 0;
      for (const std::string& row : visible_rows(id))
        inked += row.find_first_not_of(' ') != std::string::npos;
      EXPECT_GE(inked, 5u) << id;
    }
  }
}

// No two makers' logos of a size look alike, and none looks like the arm
// lettering it replaces: the pictures differ, markups aside.
TEST(LogoCatalogue, MakerLogosDifferFromEachOtherAndFromTheArmLettering) {
  // A copy of the table with the arm lettering added, so the makers are compared with it in the
  // same loop.
  std::vector<family_case> families(std::begin(maker_families), std::end(maker_families));
  families.push_back(arm_lettering);
  // Starting b behind a takes each pair once and never a family with itself: seven families give
  // 21 pairs, each compared in both sizes.
  for (std::size_t a = 0; a < families.size(); ++a)
    for (std::size_t b = a + 1; b < families.size(); ++b) {
      SCOPED_TRACE(std::string(families[a].name) + " and " + families[b].name);
      EXPECT_NE(visible_rows(families[a].long_logo), visible_rows(families[b].long_logo));
      EXPECT_NE(visible_rows(families[a].short_logo), visible_rows(families[b].short_logo));
    }
}

// The long and short logos of each family, and which the width picks.
struct choice_case {
  const char* what;
  logo_family key;
  // Matters for the Intel family alone; the amd and arm cases set it to show that it changes
  // nothing there.
  bool new_intel;
  int32_t terminal_width;
  // Filled by position: long, short, new Intel, old Intel. The cases below rely on that order.
  logo_options options;
  logo_id expected;
};

// The width of the text beside the logo. A long logo needs its own width plus these 50 columns, so
// the old Intel one of 62 fits from 112 columns on.
constexpr uint32_t TEXT = 50;

// Tests each vendor at the exact width and one column below it, where the choice must change to
// the short logo. The long and short options win over the width in both directions, and the empty
// family stays empty even when a long logo is asked for.
TEST(ChooseLogo, FamilyWidthAndOptions) {
  // clang-format off
  const choice_case cases[] = {
      {"intel, exactly wide enough",     logo_family::intel, false, 62 + 50,     {},                        LOGO_INTEL_OLD_LONG},
      {"intel, one column less",         logo_family::intel, false, 62 + 50 - 1, {},                        LOGO_INTEL_OLD_SHORT},
      {"new intel, exactly",             logo_family::intel, true,  57 + 50,     {},                        LOGO_INTEL_NEW_LONG},
      {"new intel, one less",            logo_family::intel, true,  57 + 50 - 1, {},                        LOGO_INTEL_NEW_SHORT},
      {"amd, exactly",                   logo_family::amd, false, 62 + 50,     {},                        LOGO_AMD_LONG},
      {"amd, one less",                  logo_family::amd, false, 62 + 50 - 1, {},                        LOGO_AMD_SHORT},
      {"--logo-long on a narrow one",    logo_family::intel, false, 10,          {true, false, false, false}, LOGO_INTEL_OLD_LONG},
      {"--logo-short on a wide one",     logo_family::amd, false, 1024,        {false, true, false, false}, LOGO_AMD_SHORT},
      {"amd ignores --logo-intel-new",   logo_family::amd, true,  1024,        {false, false, true, false}, LOGO_AMD_LONG},
      {"unknown size: 1024 columns",     logo_family::intel, false, 1024,        {},                        LOGO_INTEL_OLD_LONG},
      {"negative width",                 logo_family::intel, false, -5,          {},                        LOGO_INTEL_OLD_SHORT},
      {"arm, exactly",                   logo_family::arm, false, 58 + 50,     {},                        LOGO_ARM_LONG},
      {"arm, one less",                  logo_family::arm, false, 58 + 50 - 1, {},                        LOGO_ARM_SHORT},
      {"arm, --logo-long on a narrow one", logo_family::arm, false, 10,          {true, false, false, false}, LOGO_ARM_LONG},
      {"arm, --logo-short on a wide one", logo_family::arm,false, 1024,        {false, true, false, false}, LOGO_ARM_SHORT},
      {"arm ignores --logo-intel-old",   logo_family::arm, true,  1024,        {false, false, false, true}, LOGO_ARM_LONG},
      {"another vendor",                 logo_family::empty, false, 1024,      {true, false, false, false}, LOGO_EMPTY},
  };
  // clang-format on
  for (const choice_case& c : cases) {
    // The chosen record is compared field by field with the catalogue's entry, with the case's
    // description naming the one that fails.
    const logo_record chosen = choose_logo(c.key, c.new_intel, c.terminal_width, TEXT, c.options);
    const logo_record& expected = catalogue_logo(c.expected);
    EXPECT_EQ(chosen.art, expected.art) << c.what;
    EXPECT_EQ(chosen.width, expected.width) << c.what;
    EXPECT_EQ(chosen.draw_as_blocks, expected.draw_as_blocks) << c.what;
    EXPECT_EQ(chosen.art_colors, expected.art_colors) << c.what;
    EXPECT_EQ(chosen.text_colors, expected.text_colors) << c.what;
    EXPECT_EQ(chosen.own_scheme, expected.own_scheme) << c.what;
  }
}

// Compares a chosen logo with the entry of the given id; the text in `what` is printed with a
// failure, as one test calls this for many families.
void expect_logo(const logo_record& chosen, logo_id id, const std::string& what) {
  const logo_record& expected = catalogue_logo(id);
  EXPECT_EQ(chosen.art, expected.art) << what;
  EXPECT_EQ(chosen.width, expected.width) << what;
  EXPECT_EQ(chosen.art_colors, expected.art_colors) << what;
  EXPECT_EQ(chosen.own_scheme, expected.own_scheme) << what;
}

// Every maker's family by the same width rules and options as the vendors':
// the long logo when it fits beside the text or is asked for, the short one
// otherwise; the Intel lettering flag changes nothing for them.
TEST(ChooseLogo, MakerFamiliesByWidthAndOptions) {
  const logo_options none{};
  const logo_options want_long{true, false, false, false};
  const logo_options want_short{false, true, false, false};
  for (const family_case& f : maker_families) {
    // TEXT is cast because a signed and an unsigned 32-bit value would add up to an unsigned one.
    // For the long Apple logo of 31 columns this gives 81.
    const int32_t fits = catalogue_logo(f.long_logo).width + static_cast<int32_t>(TEXT);
    const std::string name = f.name;
    expect_logo(choose_logo(f.family, false, fits, TEXT, none), f.long_logo, name + ", exactly");
    expect_logo(choose_logo(f.family, false, fits - 1, TEXT, none), f.short_logo, name + ", less");
    // The same narrow width with the new Intel flag set must still give the maker's own short
    // logo.
    expect_logo(choose_logo(f.family, true, fits - 1, TEXT, none), f.short_logo, name + ", new");
    // 10 columns are less than any of these logos, so the option alone decides here, as it does in
    // the next check at 1024 columns.
    expect_logo(choose_logo(f.family, false, 10, TEXT, want_long), f.long_logo, name + ", --long");
    expect_logo(choose_logo(f.family, false, 1024, TEXT, want_short), f.short_logo,
                name + ", --short");
  }
}

// The families choose as the vendors' logos always have; a value of no family
// draws nothing.
TEST(ChooseLogo, VendorFamiliesAndTheEmptyOne) {
  const logo_options none{};
  const logo_options want_long{true, false, false, false};
  expect_logo(choose_logo(logo_family::intel, true, 1024, TEXT, none), LOGO_INTEL_NEW_LONG,
              "intel, new");
  expect_logo(choose_logo(logo_family::intel, false, 62 + 50 - 1, TEXT, none), LOGO_INTEL_OLD_SHORT,
              "intel, old, narrow");
  expect_logo(choose_logo(logo_family::arm, false, 58 + 50 - 1, TEXT, none), LOGO_ARM_SHORT,
              "arm, narrow");
  expect_logo(choose_logo(logo_family::empty, false, 1024, TEXT, want_long), LOGO_EMPTY, "empty");
  // 200 is a value outside the named families. It must end at the empty logo even with the long
  // option set, rather than index past the known ones.
  expect_logo(choose_logo(static_cast<logo_family>(200), true, 1024, TEXT, want_long), LOGO_EMPTY,
              "no family");
}

// The first two lines fix the boundary: a logo of 62 columns with no text fits in 62 and not in
// 61.
TEST(ChooseLogo, FitsComparesWithoutOverflow) {
  const logo_record& logo = catalogue_logo(LOGO_AMD_LONG);
  EXPECT_TRUE(logo_fits(62, logo, 0));
  EXPECT_FALSE(logo_fits(61, logo, 0));
  // 62 + 4294967295 is 4294967357, which wraps to 61 in 32 bits and would seem to fit; the sum has
  // to be formed in a wider type.
  EXPECT_FALSE(logo_fits(INT32_MAX, logo, UINT32_MAX));
  // Taken as unsigned, INT32_MIN would be 2147483648 and look like a very wide terminal, so the
  // sign must survive the comparison.
  EXPECT_FALSE(logo_fits(INT32_MIN, logo, 0));
}

// Facts for an Intel CPU of the given microarchitecture, with the rest of the record left at its
// defaults. Going through x86_facts_of means that the tests also cover how the code reaches
// machine_facts.
machine_facts intel_with(uarch_code code) {
  cpu_record cpu;
  cpu.vendor = VENDOR_INTEL;
  cpu.uarch.code = code;
  return x86_facts_of(cpu);
}

// Without options, Rocket Lake gets the newer logo, while Comet Lake and an unknown
// microarchitecture get the older one. Either option overrides this: the old one on Rocket Lake,
// the new one on Skylake.
TEST(ChooseLogo, NewerIntelLogoForRocketLakeOrWhenAskedFor) {
  const logo_options none{};
  const logo_options want_new{false, false, true, false};
  const logo_options want_old{false, false, false, true};
  EXPECT_TRUE(use_new_intel_logo(intel_with(UA_ROCKET_LAKE), none));
  EXPECT_FALSE(use_new_intel_logo(intel_with(UA_ROCKET_LAKE), want_old));
  EXPECT_FALSE(use_new_intel_logo(intel_with(UA_COMET_LAKE), none));
  EXPECT_FALSE(use_new_intel_logo(intel_with(UA_UNKNOWN), none));
  EXPECT_TRUE(use_new_intel_logo(intel_with(UA_SKYLAKE), want_new));
}

}  // namespace
}  // namespace wafertop
