#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dump_reader.hpp"
#include "platform/table_platform.hpp"

namespace wafertop {
namespace {

constexpr std::string_view ROW = "  0x00000000 0x00: 0x0000000D 0x756E6547 0x6C65746E 0x49656E69\n";

std::string dump_of(const std::vector<std::string>& blocks) {
  std::string text = "wafertop v0.99 (Linux x86_64 build)\n";
  for (std::size_t n = 0; n < blocks.size(); ++n)
    text += "CPU " + std::to_string(n) + ":\n" + std::string(ROW) + blocks[n];
  return text;
}

TEST(DumpFrequencies, EachBlockKeepsItsOwnAndTheReplayAnswersThem) {
  const std::string text = dump_of({
      "  os max frequency: 5100000 kHz\n  measured frequency: 3650 MHz\n",
      "\tos max frequency:\t4300000\tkHz\r\n",
      "",
  });
  std::string error;
  auto blocks = parse_dump(text, error);
  ASSERT_TRUE(blocks) << error;
  ASSERT_EQ(blocks->processors.size(), 3u);
  EXPECT_EQ(blocks->processors[0].clocks, (processor_frequencies{5100000, 3650}));
  EXPECT_EQ(blocks->processors[1].clocks, (processor_frequencies{4300000, std::nullopt}));
  EXPECT_EQ(blocks->processors[2].clocks, processor_frequencies{});
  EXPECT_EQ(blocks->processors[1].cpuid.size(), 1u);  // the rows are all there is of CPUID
  table_platform p(std::move(*blocks));
  ASSERT_TRUE(p.bind_to_processor(2));  // answers by number, wherever the process is
  EXPECT_EQ(p.os_max_frequency_khz(0), 5100000u);
  EXPECT_EQ(p.os_max_frequency_khz(1), 4300000u);
  EXPECT_EQ(p.os_max_frequency_khz(2), std::nullopt);
  EXPECT_EQ(p.os_max_frequency_khz(3), std::nullopt);
  EXPECT_EQ(p.os_max_frequency_khz(-1), std::nullopt);
  EXPECT_EQ(p.measure_frequency_mhz(0), 3650u);
  EXPECT_EQ(p.measure_frequency_mhz(1), std::nullopt);
  EXPECT_EQ(p.measure_frequency_mhz(3), std::nullopt);
  EXPECT_EQ(p.os_frequency_query_count(), 5u);
  EXPECT_EQ(p.measurement_count(), 3u);
  EXPECT_EQ(p.current_processor(), 2);
  EXPECT_EQ(p.cpuid_count(), 0u);
}

TEST(DumpFrequencies, PlacementRepeatsAndLookalikes) {
  std::string error;
  // Before any block, a line belongs to processor 0, as rows do; of two lines
  // in a block the last wins.
  auto blocks = parse_dump(
      "  measured frequency: 1200 MHz\n"
      "CPU 0:\n" +
          std::string(ROW) +
          "  measured frequency: 4200 MHz\n"
          "  measured frequency: 4100 MHz\n"
          "  os max frequency: 4294967295 kHz\n",
      error);
  ASSERT_TRUE(blocks) << error;
  ASSERT_EQ(blocks->processors.size(), 1u);
  EXPECT_EQ(blocks->processors[0].clocks, (processor_frequencies{4294967295u, 4100}));

  // Only the exact labels are read; anything else stays a comment.
  blocks = parse_dump(dump_of({"  OS max frequency: 0 kHz\n# os max frequency: x\n"
                               "  max frequency: 1 kHz\n  measured frequencies: 2 MHz\n"}),
                      error);
  ASSERT_TRUE(blocks) << error;
  EXPECT_EQ(blocks->processors[0].clocks, processor_frequencies{});

  // A line alone is no dump.
  EXPECT_FALSE(parse_dump("  os max frequency: 5100000 kHz\n", error));
  EXPECT_EQ(error, "line 1: no CPUID rows found");
}

// A line with the label and a value that is no frequency is malformed, as a
// cut CPUID row is.
TEST(DumpFrequencies, MalformedValues) {
  const char* lines[] = {
      "  os max frequency: kHz",
      "  os max frequency: 0 kHz",
      "  os max frequency: 4294967296 kHz",
      "  os max frequency: -1 kHz",
      "  os max frequency: +1 kHz",
      "  os max frequency: 0x10 kHz",
      "  os max frequency: 5.1 kHz",
      "  os max frequency: 5100000",
      "  os max frequency: 5100000 MHz",
      "  os max frequency: 5100000kHz",
      "  os max frequency:5100000 kHz",
      "  os max frequency: 5100000 khz",
      "  os max frequency: 5100000 kHz 5100000 kHz",
      "  measured frequency: 3650 kHz",
      "  measured frequency: 3650 MHz (measured)",
      "  measured frequency: 0 MHz",
      "  measured frequency:",
  };
  for (const char* line : lines) {
    std::string error;
    EXPECT_FALSE(parse_dump(dump_of({std::string(line) + "\n"}), error)) << line;
    EXPECT_EQ(error, "line 4: malformed frequency line") << line;
  }
}

}  // namespace
}  // namespace wafertop
