#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/wrap.hpp"

namespace wafertop {
namespace {

struct wrap_case {
  const char* text;
  std::size_t columns;
  std::vector<std::string_view> pieces;
};

TEST(WrapValue, BreaksAtTheLastBlankThatFitsElseInsideTheWord) {
  // clang-format off
  const wrap_case cases[] = {
      {"16 cores (8P + 8E, 24 threads)", 40, {"16 cores (8P + 8E, 24 threads)"}},
      {"16 cores (8P + 8E, 24 threads)", 30, {"16 cores (8P + 8E, 24 threads)"}},
      {"16 cores (8P + 8E, 24 threads)", 17, {"16 cores (8P +", "8E, 24 threads)"}},
      // A blank right after the columns still ends the line there.
      {"AMD Ryzen 9 7900X 12-Core Processor ", 17, {"AMD Ryzen 9 7900X", "12-Core Processor"}},
      {"AMD Ryzen 9 7900X 12-Core Processor ", 29, {"AMD Ryzen 9 7900X 12-Core", "Processor "}},
      // Only a word longer than the space is broken, after the blank before it.
      {"x GenuineIntelCPU", 5, {"x", "Genui", "neInt", "elCPU"}},
      {"ABCDEFGHIJ", 4, {"ABCD", "EFGH", "IJ"}},
      // A run of blanks at a break is dropped; blanks at the end make no line.
      {"ab   cd", 3, {"ab ", "cd"}},
      {"ab      ", 2, {"ab"}},
      {" lead ing", 4, {" lea", "d", "ing"}},
      {"", 5, {""}},
      {"abc", 0, {"a", "b", "c"}},
  };
  // clang-format on
  for (const wrap_case& c : cases)
    EXPECT_EQ(wrap_value(c.text, c.columns), c.pieces) << '"' << c.text << "\" in " << c.columns;
}

}  // namespace
}  // namespace wafertop
