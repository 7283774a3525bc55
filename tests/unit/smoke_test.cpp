/*
 * Checks that the longest option name is counted as 14.
 */
#include <gtest/gtest.h>
#include "run.hpp"
TEST(Smoke, LongestOptionName) { EXPECT_EQ(wafertop::longest_option_name(), 14); }
