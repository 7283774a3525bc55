#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arch/x86/probe_cpu.hpp"
#include "platform/dump_reader.hpp"
#include "platform/table_platform.hpp"
#include "support/probe_print.hpp"
#include "support/process.hpp"
#include "support/stream_capture.hpp"
#include "support/text.hpp"

// Recorded hybrid processors replayed in-process, with their blocks as recorded
// and reordered so that the program starts on another kind of core: the facts
// per core type and per cache size are the published ones either way.
namespace wafertop {
namespace {

constexpr int32_t KB = 1024;
constexpr int32_t MB = 1024 * 1024;

struct hybrid_facts {
  const char* dump;
  std::vector<std::size_t> first;  // blocks moved to the front, in turn
  std::vector<core_type_record> core_types;
  std::vector<cache_size_count> sizes[cache_record::LEVELS];
};

void PrintTo(const hybrid_facts& f, std::ostream* os) {
  *os << f.dump;
}

// The dump's processors with block `first` moved to the front (the others keep
// their order).
recorded_machine starting_at(recorded_machine machine, std::size_t first) {
  auto& blocks = machine.processors;
  std::rotate(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(first),
              blocks.begin() + static_cast<std::ptrdiff_t>(first) + 1);
  return machine;
}

class HybridFacts : public testing::TestWithParam<hybrid_facts> {};

TEST_P(HybridFacts, PerCoreTypeWhereverTheProgramStarts) {
  const hybrid_facts& f = GetParam();
  WAFERTOP_REQUIRE_FIXTURE(path, f.dump);
  std::string error;
  const std::optional<recorded_machine> tables = parse_dump(test::read_file(path), error);
  ASSERT_TRUE(tables) << error;
  std::vector<std::size_t> starts = {0};
  starts.insert(starts.end(), f.first.begin(), f.first.end());
  for (const std::size_t start : starts) {
    SCOPED_TRACE("starting on block " + std::to_string(start));
    install_platform(std::make_unique<table_platform>(starting_at(*tables, start)));
    stream_capture cap;
    const std::optional<cpu_record> cpu = probe_cpu();
    ASSERT_TRUE(cpu.has_value()) << cap.err();
    EXPECT_TRUE(cpu->hybrid);
    EXPECT_EQ(cpu->topology.core_types, f.core_types);
    for (std::size_t i = 0; i < cache_record::LEVELS; ++i) {
      EXPECT_EQ(cpu->cach.sizes[i], f.sizes[i]) << "level " << i;
      uint32_t total = 0;
      for (const cache_size_count& s : f.sizes[i])
        total += s.count;
      EXPECT_EQ(cpu->cach.level(i).num_caches, total) << "level " << i;
    }
  }
}

// Leaf 0x16 is absent on the Ryzen: no frequency (-1).
INSTANTIATE_TEST_SUITE_P(
    Dumps, HybridFacts,
    testing::Values(
        hybrid_facts{"intel-core-i9-12900k.dump",
                     {16},  // an E-core
                     {{CORE_PERFORMANCE, 8, 16, 2, 5200, FREQUENCY_CPUID},
                      {CORE_EFFICIENCY, 8, 8, 1, 3900, FREQUENCY_CPUID}},
                     {{{32 * KB, 8}, {64 * KB, 8}},
                      {{48 * KB, 8}, {32 * KB, 8}},
                      {{1 * MB + 256 * KB, 8}, {2 * MB, 2}},
                      {{30 * MB, 1}}}},
        hybrid_facts{
            "intel-core-ultra-7-155h.dump",
            {2, 20},  // an E-core, a low-power E-core
            {{CORE_PERFORMANCE, 6, 12, 2, 4800, FREQUENCY_CPUID},
             {CORE_EFFICIENCY, 8, 8, 1, 3800, FREQUENCY_CPUID},
             {CORE_LOW_POWER, 2, 2, 1, 3800, FREQUENCY_CPUID}},
            {{{64 * KB, 16}}, {{48 * KB, 6}, {32 * KB, 10}}, {{2 * MB, 9}}, {{24 * MB, 1}}}},
        hybrid_facts{
            "amd-ryzen-ai-9-hx-370.dump",
            {8},  // a Zen 5c core
            {{CORE_PERFORMANCE, 4, 8, 2, -1}, {CORE_EFFICIENCY, 8, 16, 2, -1}},
            {{{32 * KB, 12}}, {{48 * KB, 12}}, {{1 * MB, 12}}, {{16 * MB, 1}, {8 * MB, 1}}}}));

// Processors with one kind of core read nothing per processor beyond the APIC
// ID, and count nothing per core type.
TEST(HybridFacts, OtherProcessorsHaveNone) {
  for (const char* dump : {"intel-core-i7-8700k.dump", "intel-xeon-platinum-8180-2s.dump",
                           "amd-ryzen-9-7900x.dump", "amd-ryzen-9-3900x.dump"}) {
    SCOPED_TRACE(dump);
    WAFERTOP_REQUIRE_FIXTURE(path, dump);
    std::string error;
    install_platform(std::make_unique<table_platform>(*parse_dump(test::read_file(path), error)));
    stream_capture cap;
    const std::optional<cpu_record> cpu = probe_cpu();
    ASSERT_TRUE(cpu.has_value()) << cap.err();
    EXPECT_FALSE(cpu->hybrid);
    EXPECT_TRUE(cpu->topology.core_types.empty());
    for (const auto& sizes : cpu->cach.sizes)
      EXPECT_TRUE(sizes.empty());
    for (const processor_record& p : cpu->topology.processors) {
      EXPECT_EQ(p.core, CORE_UNKNOWN);
      EXPECT_EQ(p.max_mhz, -1);
      EXPECT_FALSE(p.caches[0].exists);
    }
  }
}

}  // namespace
}  // namespace wafertop
