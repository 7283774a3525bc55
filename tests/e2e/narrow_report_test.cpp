#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/text.hpp"

// The report on terminals too narrow for it beside the logo: values wrapped
// beside the short logo, or the fields under the logo, and never a line wider
// than the terminal.
namespace wafertop::test {
namespace {

std::string hybrid() {
  return test_data("intel-hybrid-2p4e.dump");
}

process_result report(const std::string& dump, int columns, std::vector<std::string> options) {
  std::vector<std::string> args{"--columns=" + std::to_string(columns), "--vt", dump};
  args.insert(args.end(), options.begin(), options.end());
  return replay(args);
}

// The newer Intel logo leaves 80 - 51 - 12 = 17 columns for the values: the
// longer ones continue under their first character.
const std::string HYBRID_AT_80 =
    "\n"
    "                                                   Name:       Intel hybrid\n"
    "                                                               2P+4E\n"
    "                                                   uArch:      Alder Lake\n"
    "                                                   Technology: 7nm\n"
    "dNNb                dMM                    dMM     Max Freq:   5.000 GHz\n"
    "YNNP                MMM                    MMM     Cores:      6 cores (2P + 4E,\n"
    "                    MMM                    MMM                 8 threads)\n"
    "dMM  MMM.dMMMMb.  MMMMMMMM  .dMMMMMb.      MMM     AVX:        AVX,AVX2\n"
    "MMM  MMMMP'  'YMM   MMM    dMMP'   'YMb    MMM     FMA:        FMA3\n"
    "MMM  MMM      MMM   MMM    MMMMMMMMMMMM    MMM     L1i Size:   32KB + 64KB\n"
    "MMM  MMM      MMM   MMM    YMMb            MMM                 (320KB Total)\n"
    "MMM  MMM      MMM   YMMb.   'YMMb.  .dMP   YMMb.   L1d Size:   48KB + 32KB\n"
    "MMM  MMM      MMM    'YMMM    'YMMMMMP'     'YMMM              (224KB Total)\n"
    "                                                   L2 Size:    1.25MB + 2MB\n"
    "                                                               (4.5MB Total)\n"
    "                                                   L3 Size:    12MB\n"
    "                                                   Peak Perf.: 563.20 GFLOP/s\n"
    "\n";

// At 60 columns the short logo leaves no room beside it: its rows, then the
// fields from column 0 with the long labels, which fit.
const std::string HYBRID_AT_60 =
    "\n"
    "dNNb                dMM                    dMM     \n"
    "YNNP                MMM                    MMM     \n"
    "                    MMM                    MMM     \n"
    "dMM  MMM.dMMMMb.  MMMMMMMM  .dMMMMMb.      MMM     \n"
    "MMM  MMMMP'  'YMM   MMM    dMMP'   'YMb    MMM     \n"
    "MMM  MMM      MMM   MMM    MMMMMMMMMMMM    MMM     \n"
    "MMM  MMM      MMM   MMM    YMMb            MMM     \n"
    "MMM  MMM      MMM   YMMb.   'YMMb.  .dMP   YMMb.   \n"
    "MMM  MMM      MMM    'YMMM    'YMMMMMP'     'YMMM  \n"
    "Name:              Intel hybrid 2P+4E\n"
    "Microarchitecture: Alder Lake\n"
    "Technology:        7nm\n"
    "Max Frequency:     5.000 GHz\n"
    "Cores:             6 cores (2P + 4E, 8 threads)\n"
    "AVX:               AVX,AVX2\n"
    "FMA:               FMA3\n"
    "L1i Size:          32KB + 64KB (320KB Total)\n"
    "L1d Size:          48KB + 32KB (224KB Total)\n"
    "L2 Size:           1.25MB + 2MB (4.5MB Total)\n"
    "L3 Size:           12MB\n"
    "Peak Performance:  563.20 GFLOP/s\n"
    "\n";

const std::vector<std::vector<std::string>> STYLES{
    {"--style=legacy"},
    {"--style=fancy"},
    {"--style=retro"},
    {"--color", "239,90,45:210,200,200:100,200,45:0,200,200:250,250,0"},
};

TEST(NarrowReport, WrappedAt80AndUnderTheLogoAt60InEveryStyle) {
  for (const auto& [columns, expected] :
       {std::pair{80, HYBRID_AT_80}, std::pair{60, HYBRID_AT_60}}) {
    for (const std::vector<std::string>& style : STYLES) {
      const process_result r = report(hybrid(), columns, style);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      // The escapes take no column: the same text in every style.
      EXPECT_EQ(without_escapes(r.out), expected) << columns << " " << style.front();
      // A coloured line ends with the colour switched off, continuation lines too.
      for (const std::string& line : lines_of(r.out))
        if (line.find('\x1b') != std::string::npos) {
          EXPECT_TRUE(line.size() >= 3 && line.compare(line.size() - 3, 3, "\x1b[m") == 0)
              << columns << " " << style.front() << ": " << line;
        }
    }
  }
  const process_result fancy = report(hybrid(), 80, {"--style=fancy"});
  EXPECT_NE(fancy.out.find("\x1b[m            \x1b[37;1m8 threads)\x1b[m\n"), std::string::npos)
      << fancy.out;
}

TEST(NarrowReport, AForcedLongLogoGoesAboveTheFieldsAndIsCutAtTheEdge) {
  // 80 - 57 leaves no 16 columns for the values after "Technology: ".
  const std::vector<std::string> at80 =
      lines_of(report(hybrid(), 80, {"--style=legacy", "--logo-long"}).out);
  ASSERT_GT(at80.size(), 16u);
  EXPECT_EQ(at80[1], " " + std::string(55, '#') + " ");
  EXPECT_EQ(at80[15], "Name:              Intel hybrid 2P+4E");
  EXPECT_EQ(at80[19], "Cores:             6 cores (2P + 4E, 8 threads)");

  const std::vector<std::string> at30 =
      lines_of(report(hybrid(), 30, {"--style=legacy", "--logo-long"}).out);
  ASSERT_GT(at30.size(), 16u);
  EXPECT_EQ(at30[1], " " + std::string(29, '#'));
  EXPECT_EQ(at30[15], "Name:       Intel hybrid 2P+4E");
  EXPECT_EQ(at30[19], "Cores:      6 cores (2P + 4E,");
  EXPECT_EQ(at30[20], "            8 threads)");
  // The short logo asked for on a wide terminal: beside it, long labels.
  const std::vector<std::string> wide =
      lines_of(report(hybrid(), 200, {"--style=legacy", "--logo-short"}).out);
  ASSERT_GT(wide.size(), 2u);
  EXPECT_EQ(wide[1], std::string(51, ' ') + "Name:              Intel hybrid 2P+4E");
}

// Every value of the report, as laid out for a terminal of unknown size.
std::vector<std::string> whole_values(const std::string& dump) {
  std::vector<std::string> values;
  for (const auto& [label, value] : report_values(replay({dump, "--style=legacy"}).out))
    values.push_back(value);
  return values;
}

std::string without_blanks(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }),
             text.end());
  return text;
}

// The lines from the column where "Name:" stands on, or whole when there is
// none (a label cut at the edge of a very narrow terminal).
std::string text_from_labels(const std::vector<std::string>& lines) {
  std::size_t column = 0;
  for (const std::string& line : lines)
    if (const std::size_t at = line.find("Name:"); at != std::string::npos) {
      column = at;
      break;
    }
  std::string text;
  for (const std::string& line : lines)
    if (line.size() > column) text += line.substr(column) + "\n";
  return text;
}

TEST(NarrowReport, NoLineWiderThanTheTerminalAndEveryValueWhole) {
  for (const std::filesystem::path& path : dumps_in(WAFERTOP_TEST_DATA_DIR)) {
    const std::string dump = path.string();
    // A dump made for a report that refuses its processor has no values.
    if (std::filesystem::exists(std::filesystem::path(WAFERTOP_TEST_DATA_DIR) / "expected" /
                                (path.stem().string() + ".err")) &&
        replay({dump}).status != 0)
      continue;
    const std::vector<std::string> values = whole_values(dump);
    ASSERT_GE(values.size(), 10u) << dump;  // a Pentium 4 has no L1i line
    for (const int columns : {1, 10, 20, 40, 59, 60, 61, 79, 80}) {
      for (const std::vector<std::string>& style : STYLES) {
        const process_result r = report(dump, columns, style);
        ASSERT_EQ(r.status, 0) << dump << " " << columns << r.err;
        const std::vector<std::string> lines = lines_of(without_escapes(r.out));
        for (const std::string& line : lines)
          EXPECT_LE(line.size(), static_cast<std::size_t>(columns))
              << path.filename() << " " << columns << " " << style.front() << ": " << line;
        // Read on, line after line, from the column of the labels (0 when the
        // fields are under the logo), every value is there in full.
        const std::string text = without_blanks(text_from_labels(lines));
        for (const std::string& value : values)
          EXPECT_NE(text.find(without_blanks(value)), std::string::npos)
              << path.filename() << " " << columns << " " << style.front() << ": " << value;
      }
    }
  }
}

struct fixture_case {
  const char* dump;
  int columns;
  std::size_t text_column;  // where the labels start
  const char* line;
  const char* next;  // the line under it
};

TEST(NarrowReport, RecentProcessorsAt80And60Columns) {
  // clang-format off
  const fixture_case cases[] = {
      {"intel-core-i9-12900k.dump", 80, 51, "Name:       Intel Core",                "            i9-12900K"},
      {"intel-core-i9-12900k.dump", 80, 51, "Cores:      16 cores (8P +",            "            8E, 24 threads)"},
      {"intel-core-i9-12900k.dump", 80, 51, "L2 Size:    1.25MB + 2MB",              "            (14MB Total)"},
      {"intel-core-i9-12900k.dump", 60, 0,  "Cores:             16 cores (8P + 8E, 24 threads)", "AVX:               AVX,AVX2"},
      {"amd-ryzen-9-7900x.dump",    80, 39, "Name:       AMD Ryzen 9 7900X 12-Core", "            Processor "},
      {"amd-ryzen-9-7900x.dump",    60, 0,  "Name:              AMD Ryzen 9 7900X 12-Core Processor ", "Microarchitecture: Zen 4"},
  };
  // clang-format on
  for (const fixture_case& c : cases) {
    WAFERTOP_REQUIRE_FIXTURE(dump, c.dump);
    const std::vector<std::string> lines =
        lines_of(report(dump, c.columns, {"--style=legacy"}).out);
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.size() > c.text_column && l.substr(c.text_column) == c.line;
    });
    ASSERT_NE(at, lines.end()) << c.dump << " " << c.columns << ": " << c.line;
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ((at + 1)->substr(std::min(c.text_column, (at + 1)->size())), c.next)
        << c.dump << " " << c.columns;
  }
}

}  // namespace
}  // namespace wafertop::test
