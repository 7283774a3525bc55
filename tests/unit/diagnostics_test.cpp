/*
 * Checks how the report functions word their lines and where these go: to standard error, with a
 * prefix, and for warnings only in verbose mode. Verbosity outlives a single test, so the fixture
 * switches it off again after each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "build_config.hpp"
#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "support/stream_capture.hpp"
#include "support/streams.hpp"

namespace wafertop {
namespace {

class Diagnostics : public ::testing::Test {
 protected:
  void TearDown() override { set_verbosity(false); }
};

TEST_F(Diagnostics, ThreeFormats) {
  set_verbosity(true);
  stream_capture cap;
  report_warning("w %d", 1);
  report_error("e %s", "x");
  EXPECT_EQ(cap.err(), "[WARNING]: w 1\n[ERROR]: e x\n");
  EXPECT_EQ(cap.out(), "");
}

TEST_F(Diagnostics, InternalErrorAddsTheRequestLine) {
  stream_capture cap;
  report_internal_error("x");
  EXPECT_EQ(cap.err(), std::string("[ERROR]: x\n"
                                   "Please, create a new issue with this error message and the "
                                   "output of 'wafertop --debug' on ") +
                           build::ISSUE_URL + "\n");
}

TEST_F(Diagnostics, WarningsHiddenUnlessVerbose) {
  stream_capture cap;
  report_warning("before set_verbosity");
  set_verbosity(false);
  report_warning("quiet");
  report_error("shown");
  report_internal_error("shown too");
  EXPECT_EQ(cap.err().find("WARNING"), std::string::npos);
  EXPECT_NE(cap.err().find("[ERROR]: shown\n"), std::string::npos);
  EXPECT_NE(cap.err().find("[ERROR]: shown too\n"), std::string::npos);
}

TEST_F(Diagnostics, LongMessageIsCutAt4095Characters) {
  stream_capture cap;
  // The prefix and the newline do not count towards the 4095 characters that are kept.
  const std::string message(5000, 'm');
  report_error("%s", message.c_str());
  EXPECT_EQ(cap.err(), "[ERROR]: " + std::string(4095, 'm') + "\n");
}

TEST_F(Diagnostics, MessageEndingInNewlineLeavesAnEmptyLine) {
  stream_capture cap;
  // The closing newline is added whatever the message ends in.
  report_error("a\n");
  EXPECT_EQ(cap.err(), "[ERROR]: a\n\n");
}

TEST_F(Diagnostics, ErrorLinesFollowWhatStandardOutputAlreadyHolds) {
  // One capture for both streams is needed to see their order: the report line, written first,
  // must come out first.
  test::merged_capture both;
  out_write("report line\n");
  report_error("after");
  EXPECT_EQ(both.text(), "report line\n[ERROR]: after\n");
}

TEST(IntegerHelpers, CompareSigned) {
  // Compared as unsigned numbers, -1 would be the larger of the two.
  EXPECT_EQ(max_int(-1, 5), 5);
  EXPECT_EQ(min_int(-1, 5), -1);
  EXPECT_EQ(max_int(3, 3), 3);
  EXPECT_EQ(min_int(3, 3), 3);
}

}  // namespace
}  // namespace wafertop
