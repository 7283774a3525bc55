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

report_state legacy_state(int32_t height, std::vector<std::string> values) {
  report_state state;
  state.logo.art = small_art;  // the printer reads only `height` rows of it
  state.logo.width = 4;
  state.logo.height = height;
  for (std::size_t i = 0; i < values.size(); ++i)
    state.fields.push_back({static_cast<report_field_kind>(FIELD_AVX + (i % 2)), values[i]});
  return state;
}

std::string print(const report_state& state, int32_t text_space, uint32_t label_width = 4,
                  const label_table& labels = long_labels) {
  stream_capture cap;
  print_logo_and_fields(state, label_width, text_space, labels);
  return cap.out();
}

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
  EXPECT_EQ(print(state, 100, 5), "\n Name: x\n\n");
  state.fields.clear();
  EXPECT_EQ(print(state, 100, 5), "\n\n");
}

struct cut_case {
  int32_t text_space;
  const char* line;
};

TEST(PrintLogoAndFields, CutsLabelThenGapThenValueAtTheTextSpace) {
  // "Name:" with the longest label 8 wide: 4 blanks of gap, then the value.
  // clang-format off
  const cut_case cases[] = {
      {100, "Name:    Intel"},
      {14,  "Name:    Intel"},
      {13,  "Name:    Inte"},
      {9,   "Name:    "},
      {7,   "Name:  "},
      {5,   "Name:"},
      {3,   "Nam"},
      {0,   ""},
      {-30, ""},
  };
  // clang-format on
  for (const cut_case& c : cases) {
    report_state state;
    state.fields.push_back({FIELD_NAME, "Intel"});
    EXPECT_EQ(print(state, c.text_space, 8), std::string("\n ") + c.line + "\n\n") << c.text_space;
  }
}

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

TEST(PrintLogoAndFields, CharacterDrawingWritesMarkupsAndResets) {
  EXPECT_EQ(print(coloured_state(), 20, 5),
            "\n"
            "<1>#@ <R><L>Name:<R> <V>xyz<R>\n"
            "<2>%<R>% <R>\n"
            "\n");
}

TEST(PrintLogoAndFields, BlockDrawingPaintsCellsAndSkipsMarkups) {
  report_state state = coloured_state();
  state.logo.draw_as_blocks = true;
  EXPECT_EQ(print(state, 20, 5),
            "\n"
            "<1> <R><2> <R> <R><L>Name:<R> <V>xyz<R>\n"
            "<3> <R><3> <R> <R>\n"
            "\n");
}

TEST(PrintLogoAndFields, EscapesAreWrittenWhenTheTextIsCutAway) {
  EXPECT_EQ(print(coloured_state(), -1, 5), "\n<1>#@ <R><L><R><V><R>\n<2>%<R>% <R>\n\n");
}

TEST(PrintLogoAndFields, AFieldWithoutValueShowsItsLabelAlone) {
  report_state state;
  state.fields.push_back({FIELD_NAME, "x"});
  state.fields.push_back({FIELD_PEAK, std::nullopt});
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
  EXPECT_EQ(longest_label(state, short_labels), 6u);  // "uArch:"
  EXPECT_EQ(longest_line(state, 18), 18u + 1 + 19);
}

TEST(LabelTables, ShortFormsOfTheThreeLongLabels) {
  for (std::size_t kind = 0; kind < FIELD_KIND_COUNT; ++kind) {
    const bool differs = kind == FIELD_UARCH || kind == FIELD_MAX_FREQUENCY || kind == FIELD_PEAK;
    EXPECT_EQ(long_labels[kind] != short_labels[kind], differs) << long_labels[kind];
    EXPECT_EQ(long_labels[kind].back(), ':');
  }
  EXPECT_EQ(short_labels[FIELD_UARCH], "uArch:");
  EXPECT_EQ(short_labels[FIELD_MAX_FREQUENCY], "Max Freq:");
  EXPECT_EQ(short_labels[FIELD_PEAK], "Peak Perf.:");
  EXPECT_EQ(long_labels[FIELD_CORES_TOTAL], "Cores (Total):");
}

TEST(AddField, TheHundredAndFirstFieldIsDropped) {
  report_state state;
  stream_capture cap;
  for (int i = 0; i < 100; ++i)
    add_field(state, {FIELD_AVX, "x"});
  EXPECT_EQ(cap.err(), "");
  add_field(state, {FIELD_FMA, "y"});
  EXPECT_EQ(state.fields.size(), 100u);
  EXPECT_EQ(state.fields.back().kind, FIELD_AVX);
  EXPECT_EQ(cap.err().rfind("[ERROR]: Set 101 attributes, while max value is 100!\n", 0), 0u)
      << cap.err();
}

}  // namespace
}  // namespace wafertop
