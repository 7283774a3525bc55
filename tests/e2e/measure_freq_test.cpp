#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/emulator.hpp"
#include "support/json.hpp"
#include "support/process.hpp"

namespace wafertop::test {
namespace {

// On this machine: where neither CPUID nor the system gives the maximum, the
// option measures a plausible clock, says so on the report's line, and takes
// well under a second; where one of them gives it, the option changes nothing.
TEST(MeasureFreq, OnThisMachine) {
  WAFERTOP_SKIP_UNDER_EMULATOR("the processor and the clock");
  const auto start = std::chrono::steady_clock::now();
  const process_result json = run_process({WAFERTOP_BIN, "--json", "--measure-freq"});
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(json.status, 0) << json.err;
  std::string error;
  const std::optional<json_value> o = parse_json(json.out, &error);
  ASSERT_TRUE(o.has_value()) << error;
  const json_value& source = (*o)["max_frequency_source"];
  ASSERT_FALSE(source.is_null()) << json.out;
  if (source.text != "measured") {
    const process_result plain = run_process({WAFERTOP_BIN, "--json"});
    EXPECT_EQ(plain.out, json.out);
    return;
  }
  EXPECT_LT(elapsed, std::chrono::seconds(1));
  const int64_t mhz = (*o)["max_frequency_mhz"].integer().value_or(0);
  EXPECT_GE(mhz, 400);
  EXPECT_LE(mhz, 10000);
  const process_result report = run_process({WAFERTOP_BIN, "--measure-freq"});
  EXPECT_NE(report.out.find(" GHz (measured)"), std::string::npos) << report.out;
  const process_result plain = run_process({WAFERTOP_BIN, "--json"});
  EXPECT_NE(plain.out.find("\"max_frequency_source\": null"), std::string::npos) << plain.out;
}

}  // namespace
}  // namespace wafertop::test
