#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arch/x86/peak.hpp"
#include "arch/x86/probe_cpu.hpp"
#include "cli/diagnostics.hpp"
#include "platform/dump_reader.hpp"
#include "platform/table_platform.hpp"
#include "support/probe_print.hpp"
#include "support/process.hpp"
#include "support/stream_capture.hpp"
#include "support/text.hpp"

namespace wafertop {
namespace {

constexpr const char* OS_SILENT = "[WARNING]: Can't read max frequency from the operating system\n";

recorded_machine tables_of(const std::string& dump) {
  std::string error;
  std::optional<recorded_machine> tables =
      parse_dump(test::read_file(test::test_data(dump)), error);
  EXPECT_TRUE(tables.has_value()) << error;
  return tables.value_or(recorded_machine{});
}

// Leaf 0x16 with a maximum of `max_mhz` (0: the leaf gives none) on every processor.
void set_leaf_maximum(recorded_machine& tables, uint32_t max_mhz) {
  for (recorded_processor& p : tables.processors)
    p.cpuid.set(0x16, 0, {3200, max_mhz, 100, 0});
}

void set_clock(recorded_machine& tables, std::size_t i, std::optional<uint32_t> os_khz,
               std::optional<uint32_t> measured_mhz) {
  tables.processors[i].clocks = {os_khz, measured_mhz};
}

struct probed {
  std::optional<cpu_record> cpu;
  table_platform* machine = nullptr;
  std::string err;
};

probed probe_on(recorded_machine tables, bool measure) {
  auto owned = std::make_unique<table_platform>(std::move(tables));
  probed r;
  r.machine = owned.get();
  install_platform(std::move(owned));
  set_verbosity(true);
  stream_capture cap;
  r.cpu = probe_cpu(probe_options{true, measure});
  set_verbosity(false);
  r.err = cap.err();
  return r;
}

// Cores all alike: the first source that gives a value, and nothing below it
// is asked.
TEST(MaxFrequency, SourcesInOrder) {
  struct source_case {
    const char* what;
    std::optional<uint32_t> leaf_mhz;  // none: the dump's own (no leaf 0x16 row, or none at all)
    std::vector<std::optional<uint32_t>> os_khz;  // per processor
    std::optional<uint32_t> measured;             // on processor 0
    bool measure;
    int32_t mhz;
    frequency_source source;
    uint64_t os_queries;
    uint64_t measurements;
    bool warned;
  };
  const std::vector<source_case> cases = {
      {"leaf 0x16 wins", 4700, {5100000, 5200000}, 3000, true, 4700, FREQUENCY_CPUID, 0, 0, false},
      {"leaf 0x16 gives 0: the highest OS value, truncated",
       0,
       {5100999, 5200999},
       3000,
       true,
       5200,
       FREQUENCY_OS,
       2,
       0,
       false},
      {"one processor without an OS value",
       0,
       {std::nullopt, 4300000},
       std::nullopt,
       false,
       4300,
       FREQUENCY_OS,
       2,
       0,
       false},
      {"nothing: not measured unless asked",
       0,
       {std::nullopt, std::nullopt},
       3000,
       false,
       -1,
       FREQUENCY_NONE,
       2,
       0,
       true},
      {"nothing else: measured when asked",
       0,
       {std::nullopt, std::nullopt},
       3000,
       true,
       3000,
       FREQUENCY_MEASURED,
       2,
       1,
       true},
      {"less than 1 MHz is no value",
       0,
       {999, 999},
       2900,
       true,
       2900,
       FREQUENCY_MEASURED,
       2,
       1,
       false},
      // A system that answers nothing, as on Windows, and no measurement.
      {"a system that answers nothing",
       0,
       {std::nullopt, std::nullopt},
       std::nullopt,
       true,
       -1,
       FREQUENCY_NONE,
       2,
       1,
       true},
  };
  for (const source_case& c : cases) {
    SCOPED_TRACE(c.what);
    recorded_machine tables = tables_of("intel-2c-no-smt.dump");
    ASSERT_EQ(tables.processors.size(), 2u);
    if (c.leaf_mhz) set_leaf_maximum(tables, *c.leaf_mhz);
    for (std::size_t i = 0; i < tables.processors.size(); ++i)
      set_clock(tables, i, c.os_khz[i], i == 0 ? c.measured : std::nullopt);
    const probed r = probe_on(std::move(tables), c.measure);
    ASSERT_TRUE(r.cpu.has_value()) << r.err;
    EXPECT_EQ(r.cpu->frequency.max_mhz, c.mhz);
    EXPECT_EQ(r.cpu->frequency.max_source, c.source);
    EXPECT_EQ(r.machine->os_frequency_query_count(), c.os_queries);
    EXPECT_EQ(r.machine->measurement_count(), c.measurements);
    EXPECT_EQ(r.err.find(OS_SILENT) != std::string::npos, c.warned) << r.err;
  }
}

// Where no walk visits the processors (this AMD guest has no SMT), the files
// are read for every processor all the same, and the measurement binds to the
// first processor.
TEST(MaxFrequency, ProcessorsNoWalkVisits) {
  recorded_machine tables = tables_of("amd-epyc-milan-kvm-15vcpu.dump");
  ASSERT_EQ(tables.processors.size(), 15u);
  set_clock(tables, 14, 3675000, std::nullopt);
  probed r = probe_on(tables, false);
  ASSERT_TRUE(r.cpu.has_value()) << r.err;
  EXPECT_EQ(r.cpu->frequency.max_mhz, 3675);
  EXPECT_EQ(r.cpu->frequency.max_source, FREQUENCY_OS);
  EXPECT_EQ(r.machine->os_frequency_query_count(), 15u);
  EXPECT_EQ(r.machine->bind_count(), 0u);
  EXPECT_EQ(r.err.find(OS_SILENT), std::string::npos);

  tables = tables_of("amd-epyc-milan-kvm-15vcpu.dump");
  set_clock(tables, 0, std::nullopt, 3650);
  r = probe_on(tables, true);
  ASSERT_TRUE(r.cpu.has_value()) << r.err;
  EXPECT_EQ(r.cpu->frequency.max_mhz, 3650);
  EXPECT_EQ(r.cpu->frequency.max_source, FREQUENCY_MEASURED);
  EXPECT_EQ(r.machine->measurement_count(), 1u);
  EXPECT_EQ(r.machine->bind_count(), 1u);
  EXPECT_EQ(r.machine->current_processor(), 0);
  EXPECT_NE(r.err.find(OS_SILENT), std::string::npos);
  ASSERT_EQ(r.cpu->frequency.clocks.size(), 15u);
  EXPECT_EQ(r.cpu->frequency.clocks[0].measured_mhz, 3650u);
}

// Cores of two types: each type its own highest from its own source, the
// processor's the highest of them with that one's source, and the peak
// estimate from each type's value. Only a type without a value is measured,
// on its first processor.
TEST(MaxFrequency, EachCoreTypeOnItsOwn) {
  struct hybrid_case {
    const char* what;
    std::optional<uint32_t> p_khz;  // the P-cores' (processors 0-3) OS value
    std::optional<uint32_t> e_khz;  // the E-cores' (processors 4-7)
    int32_t p_mhz;
    frequency_source p_source;
    int32_t e_mhz;
    frequency_source e_source;
    int32_t mhz;
    frequency_source source;
    uint64_t measurements;
    int64_t peak;
  };
  // The P-cores measure 4850 MHz on processor 0, the E-cores 3700 on processor 4.
  const hybrid_case cases[] = {
      {"two OS maxima", 5100000, 3900000, 5100, FREQUENCY_OS, 3900, FREQUENCY_OS, 5100,
       FREQUENCY_OS, 0, 576'000'000'000},
      {"the E-cores measured", 5100000, std::nullopt, 5100, FREQUENCY_OS, 3700, FREQUENCY_MEASURED,
       5100, FREQUENCY_OS, 1, 563'200'000'000},
      {"the highest measured", std::nullopt, 3900000, 4850, FREQUENCY_MEASURED, 3900, FREQUENCY_OS,
       4850, FREQUENCY_MEASURED, 1, 560'000'000'000},
  };
  for (const hybrid_case& c : cases) {
    SCOPED_TRACE(c.what);
    recorded_machine tables = tables_of("intel-hybrid-2p4e.dump");
    ASSERT_EQ(tables.processors.size(), 8u);
    set_leaf_maximum(tables, 0);
    for (std::size_t i = 0; i < 8; ++i) {
      const bool p_core = i < 4;
      const std::optional<uint32_t> measured = i == 0   ? std::optional<uint32_t>(4850)
                                               : i == 4 ? std::optional<uint32_t>(3700)
                                                        : std::nullopt;
      set_clock(tables, i, p_core ? c.p_khz : c.e_khz, measured);
    }
    const probed r = probe_on(std::move(tables), true);
    ASSERT_TRUE(r.cpu.has_value()) << r.err;
    const std::vector<core_type_record>& types = r.cpu->topology.core_types;
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].max_mhz, c.p_mhz);
    EXPECT_EQ(types[0].max_source, c.p_source);
    EXPECT_EQ(types[1].max_mhz, c.e_mhz);
    EXPECT_EQ(types[1].max_source, c.e_source);
    EXPECT_EQ(r.cpu->frequency.max_mhz, c.mhz);
    EXPECT_EQ(r.cpu->frequency.max_source, c.source);
    EXPECT_EQ(r.machine->measurement_count(), c.measurements);
    cpu_record cpu = *r.cpu;
    fill_peak_estimate(cpu);
    EXPECT_EQ(cpu.peak_flops, c.peak);
  }
}

}  // namespace
}  // namespace wafertop
