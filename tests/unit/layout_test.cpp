/*
 * Compares the exact text that the layout code prints, line by line with blanks and colour
 * escapes. Tests fill a report_state by hand, start a stream_capture, call one of the two printers
 * and read the captured output. One helper builds an uncoloured state for checks of vertical
 * placement, the other uses readable tags as colours so their order shows. The last tests cover
 * the label and line widths that feed the layout, and the limit on the number of fields.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "report/layout.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

// A character logo of 4 columns: rows "ab  ", "cd  ", "ef  ", ... as needed.
constexpr std::string_view small_art = "$C1ab  $C2cd$CR  $C1ef  $C1gh  $C1ij  ";

// Gives one field per value beside the first `height` rows of the small art. No colours are set,
// so the markups in the art print nothing.
report_state legacy_state(int32_t height, std::vector<std::string> values) {
  report_state state;
  state.logo.art = small_art;  // the printer reads only `height` rows of it
  state.logo.width = 4;
  state.logo.height = height;
  // Alternates the labels "AVX:" and "FMA:", which relies on FIELD_FMA directly following
  // FIELD_AVX in the enumeration.
  for (std::size_t i = 0; i < values.size(); ++i)
    state.fields.push_back({static_cast<report_field_kind>(FIELD_AVX + (i % 2)), values[i]});
  return state;
}

// The default label width of 4 matches "AVX:" and "FMA:". text_space counts the columns right of
// the logo, not the whole terminal.
std::string print(const report_state& state, int32_t text_space, uint32_t label_width = 4,
                  const label_table& labels = long_labels) {
  // The capture has to exist before the printer runs, or its output would be missed.
  stream_capture cap;
  print_logo_and_fields(state, label_width, text_space, labels);
  return cap.out();
}

// The lines above are (5 - 2) / 2 = 1, and the odd one goes below. Art rows without a field keep
// their trailing blanks.
TEST(PrintLogoAndFields, TallerLogoCentresTheFieldsSmallerHalfAbove) {
  // 5 art rows, 2 fields: one line above the fields, two below.
  EXPECT_EQ(print(legacy_state(5, {"a", "b"}), 100),
            "\n"
            "ab  \n"
            "cd  AVX: a\n"
            "ef  FMA: b\n"
            "gh  \n"
            "ij  \n"
            "\n");
}

// (2 - 5) / 2 is -1 in C++; rounding down would give -2 and start the art one line lower. With
// three fields, (2 - 3) / 2 is 0. Lines without art get 4 blanks, so the labels stay aligned.
TEST(PrintLogoAndFields, TallerFieldListCentresTheLogo) {
  // 2 art rows, 5 fields: (2 - 5) / 2 rounds toward zero, so the art starts on
  // the second line.
  EXPECT_EQ(print(legacy_state(2, {"1", "2", "3", "4", "5"}), 100),
            "\n"
            "    AVX: 1\n"
            "ab  FMA: 2\n"
            "cd  AVX: 3\n"
            "    FMA: 4\n"
            "    AVX: 5\n"
            "\n");
  // Equal heights: side by side.
  EXPECT_EQ(print(legacy_state(2, {"1", "2"}), 100), "\nab  AVX: 1\ncd  FMA: 2\n\n");
  // One more field than rows: the art on the first lines.
  EXPECT_EQ(print(legacy_state(2, {"1", "2", "3"}), 100),
            "\nab  AVX: 1\ncd  FMA: 2\n    AVX: 3\n\n");
}

TEST(PrintLogoAndFields, NoLogoStillLeavesOneBlank) {
  report_state state;
  state.fields.push_back({FIELD_NAME, "x"});
  // A logo of width 0 still puts one blank before the field.
  EXPECT_EQ(print(state, 100, 5), "\n Name: x\n\n");
  state.fields.clear();
  EXPECT_EQ(print(state, 100, 5), "\n\n");
}

// The expected lines leave out that leading blank; the loop in the test adds it.
struct wrap_case {
  int32_t text_space;
  std::vector<const char*> lines;
};

// The value "Intel Core i9" is 13 wide, so 9 + 13 = 22 is the smallest space that holds it on one
// line. At 13, 4 columns remain and "Intel" is split into "Inte" and "l"; "l Core" would need 6,
// so "Core" starts a new line. With no space at all, a single empty line remains.
TEST(PrintLogoAndFields, WrapsTheValueInTheColumnsAfterTheLabels) {
  // "Name:" with the longest label 8 wide: the value starts at column 9.
  // clang-format off
  const wrap_case cases[] = {
      {100, {"Name:    Intel Core i9"}},
      {22,  {"Name:    Intel Core i9"}},
      {21,  {"Name:    Intel Core", "         i9"}},
      {19,  {"Name:    Intel Core", "         i9"}},
      {18,  {"Name:    Intel", "         Core i9"}},
      {14,  {"Name:    Intel", "         Core", "         i9"}},
      {13,  {"Name:    Inte", "         l", "         Core", "         i9"}},
      {12,  {"Name:    Int", "         el", "         Cor", "         e", "         i9"}},
      // No column left for the value after the labels: the label is cut at the
      // edge and the value follows from column 0.
      {9,   {"Name:", "Intel", "Core i9"}},
      {3,   {"Nam", "Int", "el", "Cor", "e", "i9"}},
      {0,   {""}},
      {-30, {""}},
  };
  // clang-format on
  for (const wrap_case& c : cases) {
    report_state state;
    state.fields.push_back({FIELD_NAME, "Intel Core i9"});
    std::string expected = "\n";
    for (const char* line : c.lines)
      expected += std::string(" ") + line + "\n";
    // Passes 8 although "Name:" is only 5 wide, as if a longer label stood elsewhere in the list.
    EXPECT_EQ(print(state, c.text_space, 8), expected + "\n") << c.text_space;
  }
}

// Space 9 less 4 for the label and 1 blank leaves 4 columns, too few for "aa bb", so the first
// value takes three lines. Space 7 leaves 2 columns, which makes five lines, and (2 - 5) / 2 = -1
// moves the art down by one.
TEST(PrintLogoAndFields, ContinuationLinesArePlacedLikeFieldLines) {
  // 5 art rows and 2 fields, the first in 3 lines: 4 field lines, so none above
  // them and one below.
  EXPECT_EQ(print(legacy_state(5, {"aa bb cc", "d"}), 9),
            "\n"
            "ab  AVX: aa\n"
            "cd       bb\n"
            "ef       cc\n"
            "gh  FMA: d\n"
            "ij  \n"
            "\n");
  // 2 art rows beside 2 fields of 5 lines: the art on the second and third.
  EXPECT_EQ(print(legacy_state(2, {"aa bb", "cc dd ee"}), 7),
            "\n"
            "    AVX: aa\n"
            "ab       bb\n"
            "cd  FMA: cc\n"
            "         dd\n"
            "         ee\n"
            "\n");
}

// The art has two rows of 3 visible characters, "#@ " and "%% ". The $CR in the second row lets a
// test see what happens to a character after a reset.
report_state coloured_state() {
  report_state state;
  state.logo.art = "$C1#@ $C2%$CR% ";
  state.logo.width = 3;
  state.logo.height = 2;
  state.logo.art_colors = {"<1>", "<2>", "<3>"};
  state.logo.text_colors = {"<L>", "<V>"};
  state.reset = "<R>";
  state.fields.push_back({FIELD_NAME, "xyz"});
  return state;
}

// $C1 and $C2 turn into the first and second art colour where they stand. Each art row closes with
// a reset, so its colour cannot run into the label.
TEST(PrintLogoAndFields, CharacterDrawingWritesMarkupsAndResets) {
  EXPECT_EQ(print(coloured_state(), 20, 5),
            "\n"
            "<1>#@ <R><L>Name:<R> <V>xyz<R>\n"
            "<2>%<R>% <R>\n"
            "\n");
}

// Here the character picks the colour: '#' the first, '@' the second, '%' the third. Each cell is
// a painted blank with its own reset, and so the '%' after $CR is painted too.
TEST(PrintLogoAndFields, BlockDrawingPaintsCellsAndSkipsMarkups) {
  report_state state = coloured_state();
  state.logo.draw_as_blocks = true;
  EXPECT_EQ(print(state, 20, 5),
            "\n"
            "<1> <R><2> <R> <R><L>Name:<R> <V>xyz<R>\n"
            "<3> <R><3> <R> <R>\n"
            "\n");
}

// With negative space the label and value shrink to nothing, but their colours and resets stay in
// pairs.
TEST(PrintLogoAndFields, EscapesAreWrittenWhenTheTextIsCutAway) {
  EXPECT_EQ(print(coloured_state(), -1, 5), "\n<1>#@ <R><L><R><V><R>\n<2>%<R>% <R>\n\n");
}

TEST(PrintLogoAndFields, EveryContinuationLineHasItsValueColourAndReset) {
  report_state state = coloured_state();
  state.fields.front().value = "xy z";
  // 8 columns less 6 for label and blank leave 2, so "xy z" breaks after "xy". The 6 blanks of the
  // second line stand before the value colour.
  EXPECT_EQ(print(state, 8, 5),
            "\n"
            "<1>#@ <R><L>Name:<R> <V>xy<R>\n"
            "<2>%<R>% <R>      <V>z<R>\n"
            "\n");
}

TEST(PrintLogoAboveFields, RowsCutAtTheEdgeThenTheFieldsFromColumnZero) {
  report_state state = coloured_state();
  state.fields.front().value = "xy z";
  stream_capture cap;
  // The width of 2 applies to the art and to the fields alike. The label is cut to "Na", and the
  // value starts at column 0 because nothing is left beside the label.
  print_logo_above_fields(state, 5, 2, long_labels);
  // Character drawing: the markups of the cut columns write nothing.
  EXPECT_EQ(cap.out(),
            "\n"
            "<1>#@<R>\n"
            "<2>%<R>%<R>\n"
            "<L>Na<R><V><R>\n"
            "<V>xy<R>\n"
            "<V>z<R>\n"
            "\n");
  state.logo.draw_as_blocks = true;
  // A new capture for each call, so the earlier output is not part of the comparison.
  stream_capture blocks;
  print_logo_above_fields(state, 5, 8, long_labels);
  EXPECT_EQ(blocks.out(),
            "\n"
            "<1> <R><2> <R> <R>\n"
            "<3> <R><3> <R> <R>\n"
            "<L>Name:<R> <V>xy<R>\n"
            "      <V>z<R>\n"
            "\n");
  stream_capture one;
  // Block drawing is still switched on from above. One column leaves one cell per art row and one
  // character per value line.
  print_logo_above_fields(state, 5, 1, long_labels);
  EXPECT_EQ(one.out(), "\n<1> <R><R>\n<3> <R><R>\n<L>N<R><V><R>\n<V>x<R>\n<V>y<R>\n<V>z<R>\n\n");
}

TEST(PrintLogoAndFields, AFieldWithoutValueShowsItsLabelAlone) {
  report_state state;
  state.fields.push_back({FIELD_NAME, "x"});
  state.fields.push_back({FIELD_PEAK, std::nullopt});
  // The width passed is 5, from "Name:" alone, since the field without a value is not counted. Its
  // longer label is still printed whole.
  EXPECT_EQ(print(state, 100, longest_label(state, long_labels)),
            "\n Name: x\n Peak Performance:\n\n");
}

TEST(LongestLabelAndLine, CountOnlyFieldsWithAValue) {
  report_state state;
  EXPECT_EQ(longest_label(state, long_labels), 0u);
  EXPECT_EQ(longest_line(state, 0), 0u);
  state.fields.push_back({FIELD_NAME, "Intel Core i7-8700K"});
  state.fields.push_back({FIELD_UARCH, "Coffee Lake"});
  state.fields.push_back({FIELD_PEAK, std::nullopt});
  EXPECT_EQ(longest_label(state, long_labels), 18u);  // "Microarchitecture:"
  // "Peak Perf.:" has 11 characters, so a result of 6 shows that the field without a value was
  // skipped.
  EXPECT_EQ(longest_label(state, short_labels), 6u);  // "uArch:"
  // Label column, one blank, then the 19 characters of the longer value: 38.
  EXPECT_EQ(longest_line(state, 18), 18u + 1 + 19);
}

TEST(LabelTables, ShortFormsOfTheThreeLongLabels) {
  for (std::size_t kind = 0; kind < FIELD_KIND_COUNT; ++kind) {
    const bool differs = kind == FIELD_UARCH || kind == FIELD_MAX_FREQUENCY || kind == FIELD_PEAK;
    EXPECT_EQ(long_labels[kind] != short_labels[kind], differs) << long_labels[kind];
    // The colon is part of the label and therefore counts in the label width.
    EXPECT_EQ(long_labels[kind].back(), ':');
  }
  EXPECT_EQ(short_labels[FIELD_UARCH], "uArch:");
  EXPECT_EQ(short_labels[FIELD_MAX_FREQUENCY], "Max Freq:");
  EXPECT_EQ(short_labels[FIELD_PEAK], "Peak Perf.:");
  EXPECT_EQ(long_labels[FIELD_CORES_TOTAL], "Cores (Total):");
}

// The first 100 fields go in silently. The next one leaves the list as it was, and the message
// names the size it would have had.
TEST(AddField, TheHundredAndFirstFieldIsDropped) {
  report_state state;
  stream_capture cap;
  for (int i = 0; i < 100; ++i)
    add_field(state, {FIELD_AVX, "x"});
  EXPECT_EQ(cap.err(), "");
  add_field(state, {FIELD_FMA, "y"});
  EXPECT_EQ(state.fields.size(), 100u);
  // The last kind is still FIELD_AVX, so the extra field did not replace an older one.
  EXPECT_EQ(state.fields.back().kind, FIELD_AVX);
  // rfind from position 0 tests only the start of the output, so more text may follow the message.
  EXPECT_EQ(cap.err().rfind("[ERROR]: Set 101 attributes, while max value is 100!\n", 0), 0u)
      << cap.err();
}

}  // namespace
}  // namespace wafertop
