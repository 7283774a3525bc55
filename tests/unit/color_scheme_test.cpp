/*
 * Checks the parser that turns a text into five RGB colors, given either as a scheme name or as
 * fifteen numbers. Every test goes through one helper, which captures standard error around the
 * call and returns the result, the message and the scheme together. The messages for incomplete
 * texts carry a conversion count that follows sscanf, and the last test confirms this by running
 * the real sscanf on the same texts.
 */
#include "cli/color_scheme.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

struct parse_outcome {
  bool ok = false;
  std::string err;
  color_scheme scheme{};
};

// The capture is created before the parse so that the message lands in it, and it is read before
// it goes out of scope.
parse_outcome parse(const char* value) {
  stream_capture capture;
  parse_outcome o;
  o.ok = parse_color_scheme(value, o.scheme);
  o.err = capture.err();
  return o;
}

std::string error_line(const std::string& message) {
  return "[ERROR]: " + message + "\n";
}

// Names are matched by exact case: Intel and AMD appear in the rejected table, where they are read
// as numbers and fail with a count of 0.
TEST(ColorScheme, NamedSchemes) {
  struct named {
    const char* name;
    color_scheme colors;
  };
  const std::vector<named> cases = {
      {"intel", {{{15, 125, 194}, {230, 230, 230}, {0, 0, 0}, {40, 150, 220}, {230, 230, 230}}}},
      {"intel-new",
       {{{30, 204, 251}, {250, 250, 250}, {0, 104, 181}, {230, 230, 230}, {30, 204, 251}}}},
      {"amd", {{{250, 250, 250}, {0, 154, 102}, {0, 0, 0}, {250, 250, 250}, {0, 154, 102}}}},
      {"ibm", {{{92, 119, 172}, {92, 119, 172}, {0, 0, 0}, {240, 240, 240}, {92, 119, 172}}}},
      {"arm", {{{0, 145, 189}, {0, 145, 189}, {0, 0, 0}, {240, 240, 240}, {0, 145, 189}}}},
  };
  for (const named& tc : cases) {
    SCOPED_TRACE(tc.name);
    const parse_outcome o = parse(tc.name);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.scheme, tc.colors);
  }
}

// Commas separate the numbers of a color and colons separate the colors. Blanks, tabs and newlines
// may stand before a number but not between it and its separator; +2 and 003 are plain 2 and 3,
// and -0 passes the range check as 0.
TEST(ColorScheme, CustomValuesAccepted) {
  struct custom {
    const char* value;
    color_scheme colors;
  };
  const std::vector<custom> cases = {
      {"0,255,0:255,0,255:0,0,0:255,255,255:1,128,254",
       {{{0, 255, 0}, {255, 0, 255}, {0, 0, 0}, {255, 255, 255}, {1, 128, 254}}}},
      // Blanks before a number, signs and leading zeros.
      {" \t1, +2,\n003: 4,5,6:7,8,9:10,11,12:13,14,-0",
       {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 0}}}},
      // What follows the fifteenth number is ignored.
      {"1,2,3:4,5,6:7,8,9:10,11,12:13,14,15:16,17,18",
       {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}}}},
      {"1,2,3:4,5,6:7,8,9:10,11,12:13,14,15 and more",
       {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}}}},
  };
  for (const custom& tc : cases) {
    SCOPED_TRACE(tc.value);
    const parse_outcome o = parse(tc.value);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.scheme, tc.colors);
  }
}

// A count of -1 means the text ended before anything could be converted, 0 that something was
// there but was no number. The range check needs all 15 numbers, so 1000x in last place still
// converts to 1000 and fails as too large, without a word about the x.
TEST(ColorScheme, RejectedValues) {
  struct rejected {
    const char* value;
    std::string message;
  };
  // In 32 bits -4294967041 would become 255 and 4294967296 would become 0, both valid components,
  // so wrapping would accept them silently. Leading zeros are dropped in the message:
  // -0004294967041 is shown as -4294967041.
  const std::vector<rejected> cases = {
      {"239,90,45:210,200,200:100,200,45:0,200,200",
       "Expected to read 15 values for color but read 12"},
      {"Intel", "Expected to read 15 values for color but read 0"},
      {"AMD", "Expected to read 15 values for color but read 0"},
      {"", "Expected to read 15 values for color but read -1"},
      {" \t ", "Expected to read 15 values for color but read -1"},
      {"- 1", "Expected to read 15 values for color but read 0"},
      {"1 ,2,3:4,5,6:7,8,9:10,11,12:13,14,15", "Expected to read 15 values for color but read 1"},
      {"1,2,3 :4,5,6:7,8,9:10,11,12:13,14,15", "Expected to read 15 values for color but read 3"},
      {"1,2,3:4,5,6:7,8,9:10,11,12:13,14,", "Expected to read 15 values for color but read 14"},
      {"1,2,3:4,5,6:7,8,9:10,11,12:13,14:15", "Expected to read 15 values for color but read 14"},
      {"256,0,0:0,0,0:0,0,0:0,0,0:0,0,0",
       "Red in color 1 is invalid: 256; must be in range (0, 255)"},
      {"0,0,0:0,0,0:0,0,-1:0,0,0:0,0,0",
       "Blue in color 3 is invalid: -1; must be in range (0, 255)"},
      // Only the first failing component, colour by colour, red to blue.
      {"0,0,0:0,300,-5:0,0,0:0,0,0:0,0,0",
       "Green in color 2 is invalid: 300; must be in range (0, 255)"},
      {"0,0,0:0,0,0:0,0,0:999,0,0:0,0,0",
       "Red in color 4 is invalid: 999; must be in range (0, 255)"},
      {"0,0,0:0,0,256:0,0,0:-1,0,0:0,0,0",
       "Blue in color 2 is invalid: 256; must be in range (0, 255)"},
      {"1,2,3:4,5,6:7,8,9:10,11,12:13,14,1000x",
       "Blue in color 5 is invalid: 1000; must be in range (0, 255)"},
      // Numbers beyond int are shown as typed, never wrapped into range.
      {"99999999999,0,0:0,0,0:0,0,0:0,0,0:0,0,0",
       "Red in color 1 is invalid: 99999999999; must be in range (0, 255)"},
      {"0,4294967296,0:0,0,0:0,0,0:0,0,0:0,0,0",
       "Green in color 1 is invalid: 4294967296; must be in range (0, 255)"},
      {"0,0,0:0,0,0:0,0,0:0,0,0:0,0,-0004294967041",
       "Blue in color 5 is invalid: -4294967041; must be in range (0, 255)"},
      {"0,0,2147483647:0,0,0:0,0,0:0,0,0:0,0,0",
       "Blue in color 1 is invalid: 2147483647; must be in range (0, 255)"},
      {"0,0,-2147483648:0,0,0:0,0,0:0,0,0:0,0,0",
       "Blue in color 1 is invalid: -2147483648; must be in range (0, 255)"},
      {"0,0,0:2147483648,0,0:0,0,0:0,0,0:0,0,0",
       "Red in color 2 is invalid: 2147483648; must be in range (0, 255)"},
      {"0,0,0:0,0,0:0,123456789012345678901234567890,0:0,0,0:0,0,0",
       "Green in color 3 is invalid: 123456789012345678901234567890; must be in range (0, 255)"},
  };
  for (const rejected& tc : cases) {
    SCOPED_TRACE(tc.value);
    const parse_outcome o = parse(tc.value);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.err, error_line(tc.message));
  }
}

// The count of conversions agrees with sscanf wherever sscanf is defined.
TEST(ColorScheme, CountsAsSscanfDoes) {
  // Each number here fits an int, because sscanf has no defined result for one that does not. The
  // texts stop at different places: 0x10 converts just the 0 and counts 1, and 1,2,3,4 counts 3
  // since a colon must follow the third number.
  const std::vector<const char*> values = {
      "",
      " ",
      "-",
      "+",
      "x",
      "-x",
      "--5",
      "+-5",
      "0x10",
      "1,",
      "1,,",
      "1, -",
      "1,+",
      " 1, 2",
      "1 ,2",
      "1,2,3:",
      "1,2,3: 4",
      "\v\f\r12",
      "1;2",
      "1,2,3,4",
      "1.5,2",
      "7,8,9:10,11,12:13,14,15:1,2,3:4,5,6",
      "7,8,9:10,11,12:13,14,15:1,2,3:4,5,",
  };
  for (const char* value : values) {
    SCOPED_TRACE(value);
    int v[15];
    // %d skips blanks before a number by itself, while the commas and colons of the format must
    // follow a number directly. That is why "1 ,2" counts 1 but " 1, 2" counts 2.
    const int want = std::sscanf(value, "%d,%d,%d:%d,%d,%d:%d,%d,%d:%d,%d,%d:%d,%d,%d", &v[0],
                                 &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
                                 &v[10], &v[11], &v[12], &v[13], &v[14]);
    const parse_outcome o = parse(value);
    // Fifteen conversions can stand for acceptance here because the one complete text also keeps
    // its components within 0 to 255.
    EXPECT_EQ(o.ok, want == 15);
    if (want != 15) {
      EXPECT_EQ(o.err, error_line("Expected to read 15 values for color but read " +
                                  std::to_string(want)));
    }
  }
}

}  // namespace
}  // namespace wafertop
