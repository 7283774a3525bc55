#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "arch/x86/x86_facts.hpp"
#include "cli/output.hpp"
#include "report/fields.hpp"
#include "report/model.hpp"

namespace wafertop {
namespace {

// The x86 facts of a processor of that vendor and topology.
machine_facts facts_of(const topology_record& t, cpu_vendor vendor = VENDOR_INTEL) {
  cpu_record cpu;
  cpu.vendor = vendor;
  cpu.topology = t;
  return x86_facts_of(cpu);
}

std::string cores_text(const topology_record& t, cpu_vendor vendor, bool total) {
  const machine_facts f = facts_of(t, vendor);
  return get_str_cores(f.topology, f.core_kinds, total);
}

TEST(Fields, SocketsShowTheWholeCount) {
  for (const uint32_t n : {0u, 1u, 2u, 9u, 12u, 128u}) {
    topology_record t;
    t.sockets = n;
    EXPECT_EQ(get_str_sockets(facts_of(t).topology), std::to_string(n));
  }
}

TEST(Fields, MaxFrequency) {
  struct freq_case {
    int32_t mhz;
    const char* text;
  };
  const std::vector<freq_case> cases = {
      {-1, "Unknown"},
      {-2, "Unknown"},
      {std::numeric_limits<int32_t>::min(), "Unknown"},
      {0, "0 MHz"},
      {800, "800 MHz"},
      {999, "999 MHz"},
      {1000, "1.000 GHz"},
      {4200, "4.200 GHz"},
      {10000, "10.000 GHz"},  // not cut
      // Single precision: 2147483647 MHz becomes 2147483648.0f.
      {std::numeric_limits<int32_t>::max(), "2147483.750 GHz"},
  };
  for (const freq_case& c : cases) {
    cpu_record cpu;
    cpu.frequency.max_mhz = c.mhz;
    EXPECT_EQ(get_str_max_frequency(x86_facts_of(cpu).max_frequency_mhz), c.text) << c.mhz;
  }
}

// An operating-system value looks like a CPUID one; a measured one says so.
TEST(Fields, MaxFrequencyBySource) {
  const struct {
    int32_t mhz;
    frequency_source source;
    const char* text;
  } cases[] = {
      {5100, FREQUENCY_OS, "5.100 GHz"},
      {5100, FREQUENCY_CPUID, "5.100 GHz"},
      {3650, FREQUENCY_MEASURED, "3.650 GHz (measured)"},
      {900, FREQUENCY_MEASURED, "900 MHz (measured)"},
      {-1, FREQUENCY_NONE, "Unknown"},
  };
  for (const auto& c : cases) {
    cpu_record cpu;
    cpu.frequency.max_mhz = c.mhz;
    cpu.frequency.max_source = c.source;
    const machine_facts facts = x86_facts_of(cpu);
    EXPECT_EQ(get_str_max_frequency(facts.max_frequency_mhz, facts.max_frequency_source), c.text)
        << c.mhz;
  }
}

TEST(Fields, PeakPerformanceUnits) {
  struct peak_case {
    int64_t flops;
    const char* text;
  };
  const std::vector<peak_case> cases = {
      {-1, "Unknown"},
      {0, "0.00 MFLOP/s"},
      {500'000'000, "500.00 MFLOP/s"},
      {999'999'999, "1000.00 MFLOP/s"},  // the unit is chosen before rounding
      {1'000'000'000, "1.00 GFLOP/s"},
      {999'999'999'999, "1000.00 GFLOP/s"},
      {1'000'000'000'000, "1.00 TFLOP/s"},
      {1'000'000'000'000'000, "1000.00 TFLOP/s"},
      // The text holds 15 characters.
      {10'000'000'000'000'000, "10000.00 TFLOP/"},
      {std::numeric_limits<int64_t>::max(), "9223372.04 TFLO"},
  };
  for (const peak_case& c : cases) {
    cpu_record cpu;
    cpu.peak_flops = c.flops;
    EXPECT_EQ(get_str_peak_perf(x86_facts_of(cpu).peak_flops), c.text) << c.flops;
  }
}

TEST(Fields, CoresBySmtAndVendor) {
  struct cores_case {
    cpu_vendor vendor;
    uint32_t physical, logical, sockets, smt_supported, smt_available;
    const char* per_socket;
    const char* total;
  };
  const std::vector<cores_case> cases = {
      {VENDOR_INTEL, 4, 8, 1, 2, 2, "4 cores (8 threads)", "4 cores (8 threads)"},
      {VENDOR_INTEL, 4, 8, 2, 2, 2, "4 cores (8 threads)", "8 cores (16 threads)"},
      {VENDOR_INTEL, 4, 4, 2, 2, 1, "4 cores (HT disabled)", "8 cores (HT disabled)"},
      {VENDOR_AMD, 8, 8, 2, 2, 1, "8 cores (SMT disabled)", "16 cores (SMT disabled)"},
      {VENDOR_AMD, 8, 16, 1, 2, 2, "8 cores (16 threads)", "8 cores (16 threads)"},
      // One thread per core supported: the logical count is not shown.
      {VENDOR_INTEL, 4, 8, 2, 1, 2, "4 cores", "8 cores"},
      {VENDOR_AMD, 4, 4, 1, 0, 0, "4 cores", "4 cores"},
      // The longest texts that fit, and a cut one.
      {VENDOR_INTEL, 99999, 99999, 1, 1, 1, "99999 cores", "99999 cores"},
      {VENDOR_INTEL, 1024, 2048, 1, 2, 2, "1024 cores (2048 threads)", "1024 cores (2048 threads)"},
      {VENDOR_INTEL, 10000, 20000, 1, 2, 2, "10000 cores (20000 thread",
       "10000 cores (20000 thread"},
  };
  for (const cores_case& c : cases) {
    topology_record t;
    t.physical_cores = c.physical;
    t.logical_cores = c.logical;
    t.sockets = c.sockets;
    t.smt_supported = c.smt_supported;
    t.smt_available = c.smt_available;
    EXPECT_EQ(cores_text(t, c.vendor, false), c.per_socket);
    EXPECT_EQ(cores_text(t, c.vendor, true), c.total);
  }
}

// More than one core type: the cores of each type, per socket and in all.
TEST(Fields, CoresPerCoreType) {
  struct hybrid_cores_case {
    cpu_vendor vendor;
    uint32_t sockets;
    std::vector<core_type_record> types;
    const char* per_socket;
    const char* total;
  };
  const std::vector<hybrid_cores_case> cases = {
      {VENDOR_AMD,
       1,
       {{CORE_PERFORMANCE, 4, 4, 2, -1}, {CORE_EFFICIENCY, 8, 8, 2, -1}},
       "12 cores (4P + 8E, SMT disabled)",
       "12 cores (4P + 8E, SMT disabled)"},
      {VENDOR_INTEL,
       2,
       {{CORE_PERFORMANCE, 16, 32, 2, -1}, {CORE_EFFICIENCY, 32, 32, 1, -1}},
       "24 cores (8P + 16E, 32 threads)",
       "48 cores (16P + 32E, 64 threads)"},
      // Threads beyond the cores mean SMT even where no core announced it.
      {VENDOR_INTEL,
       1,
       {{CORE_PERFORMANCE, 2, 4, 0, -1}, {CORE_EFFICIENCY, 4, 4, 0, -1}},
       "6 cores (2P + 4E, 8 threads)",
       "6 cores (2P + 4E, 8 threads)"},
      // Cores of an unknown type count in the cores only, and a type without
      // cores is left out.
      {VENDOR_INTEL,
       1,
       {{CORE_PERFORMANCE, 1, 1, 1, -1},
        {CORE_LOW_POWER, 2, 2, 1, -1},
        {CORE_UNKNOWN, 1, 1, 1, -1}},
       "4 cores (1P + 2LP-E)",
       "4 cores (1P + 2LP-E)"},
      // Three AMD core types, per socket and in all.
      {VENDOR_AMD,
       2,
       {{CORE_PERFORMANCE, 8, 16, 2, -1},
        {CORE_EFFICIENCY, 16, 32, 2, -1},
        {CORE_LOW_POWER, 4, 4, 1, -1}},
       "14 cores (4P + 8E + 2LP-E, 26 threads)",
       "28 cores (8P + 16E + 4LP-E, 52 threads)"},
      // Efficiency cores only beside low-power ones.
      {VENDOR_INTEL,
       1,
       {{CORE_EFFICIENCY, 4, 4, 1, -1}, {CORE_LOW_POWER, 2, 2, 1, -1}},
       "6 cores (4E + 2LP-E)",
       "6 cores (4E + 2LP-E)"},
  };
  for (const hybrid_cores_case& c : cases) {
    topology_record t;
    t.sockets = c.sockets;
    t.core_types = c.types;
    EXPECT_EQ(cores_text(t, c.vendor, false), c.per_socket);
    EXPECT_EQ(cores_text(t, c.vendor, true), c.total);
  }
}

// The text of a level whose caches come in these sizes.
std::optional<std::string> sizes_text(const std::vector<cache_size_count>& sizes) {
  return get_str_cache_sizes(cache_facts_of(cache_level{}, sizes));
}

// Caches of one level in several sizes: each once, then the total of all.
TEST(Fields, CacheSizes) {
  constexpr int32_t KB = 1024;
  EXPECT_EQ(sizes_text({{1280 * KB, 8}, {2048 * KB, 2}}), "1.25MB + 2MB (14MB Total)");
  EXPECT_EQ(sizes_text({{48 * KB, 8}, {32 * KB, 8}}), "48KB + 32KB (640KB Total)");
  EXPECT_EQ(sizes_text({{16384 * KB, 1}, {8192 * KB, 1}}), "16MB + 8MB (24MB Total)");
  EXPECT_EQ(sizes_text({{2048 * KB, 9}}), "2MB (18MB Total)");
  EXPECT_EQ(sizes_text({{24576 * KB, 1}}), "24MB");
  // Totals beyond 32 bits, in the unit that keeps the number below 10,000;
  // each size cut to nine characters as every size is.
  EXPECT_EQ(sizes_text({{-1, 0xFFFFFFFF}, {1024, 1}}), "4096MB + 1KB (16777216TB Total)");
  // A size that is no cache's leaves the level out.
  EXPECT_FALSE(cache_facts_of(cache_level{}, {{-1, 1}, {1, 1}}).present);
}

// Sizes and totals in 64 bits: the unit steps up from MB to GB and TB where
// the number would reach 10,000, so no exponent is ever written, and every
// smaller size keeps its text.
TEST(Fields, LargeCachesStepUpTheirUnit) {
  constexpr uint64_t MiB = uint64_t{1} << 20, GiB = MiB << 10, TiB = GiB << 10;
  const struct {
    uint64_t size;
    uint32_t count;
    const char* text;
  } cases[] = {
      {4 * GiB, 1, "4096MB"},
      {4 * GiB, 10, "4096MB (40GB Total)"},
      {5 * GiB, 1, "5120MB"},
      {9999 * MiB, 1, "9999MB"},
      {10000 * MiB, 1, "9.766GB"},
      {24 * MiB, 4096, "24MB (96GB Total)"},
      {TiB, 1, "1024GB"},
      {TiB, 1000, "1024GB (1000TB Total)"},
      {TiB, 0xFFFFF, "1024GB (1048575TB Total)"},      // past 10,000 TB: the whole number
      {TiB, 0xFFFFFFFF, "1024GB (16777216TB Total)"},  // a total past 64 bits saturates
  };
  for (const auto& c : cases) {
    cache_facts level;
    level.present = true;
    level.entries = {{c.size, c.count}};
    EXPECT_EQ(get_str_cache_sizes(level), c.text) << c.size << " x " << c.count;
  }
}

TEST(Fields, AvxAndFma) {
  struct flag_case {
    bool a, b, c;
    const char* avx;  // a = avx, b = avx2, c = avx512
    const char* fma;  // a = fma3, b = fma4
  };
  const std::vector<flag_case> cases = {
      {false, false, false, "No", "No"},
      {false, true, true, "No", "No"},  // FMA4 without FMA3 is No
      {true, false, false, "AVX", "FMA3"},
      {true, false, true, "AVX", "FMA3"},  // AVX-512 without AVX2
      {true, true, false, "AVX,AVX2", "FMA3,FMA4"},
      {true, true, true, "AVX,AVX2,AVX512", "FMA3,FMA4"},
  };
  for (const flag_case& c : cases) {
    cpu_record cpu;
    cpu.features.avx = cpu.features.fma3 = c.a;
    cpu.features.avx2 = cpu.features.fma4 = c.b;
    cpu.features.avx512 = c.c;
    EXPECT_EQ(get_str_avx(avx_facts_of(cpu.features)), c.avx) << c.a << c.b << c.c;
    EXPECT_EQ(get_str_fma(fma_facts_of(cpu.features)), c.fma) << c.a << c.b;
  }
}

TEST(Fields, CacheSizesAndTotals) {
  struct cache_case {
    int32_t size;
    uint32_t count;
    const char* text;
  };
  const std::vector<cache_case> cases = {
      {0, 0, "0KB"},
      {512, 1, "0.5KB"},
      {32768, 0, "32KB"},
      {32768, 1, "32KB"},
      {32768, 2, "32KB (64KB Total)"},
      {32768, 4, "32KB (128KB Total)"},
      {262144, 4, "256KB (1MB Total)"},
      {1048575, 1, "1024KB"},
      {1048576, 1, "1MB"},
      {1572864, 1, "1.5MB"},
      {8388608, 1, "8MB"},
      // The total does not wrap at 32 bits.
      {33554432, 128, "32MB (4096MB Total)"},
      // The size is read without sign.
      {-1, 1, "4096MB"},
  };
  for (const cache_case& c : cases) {
    EXPECT_EQ(get_str_cache(c.size, c.count), c.text) << c.size << " x " << c.count;
  }
}

TEST(Fields, CacheLevelsPresentAndAbsent) {
  cache_record cach;  // nothing found: every level is left out, the first ones too
  auto l1i = [&cach] { return get_str_l1i_size(cache_facts_of(cach.L1i)); };
  auto l1d = [&cach] { return get_str_l1d_size(cache_facts_of(cach.L1d)); };
  auto l2 = [&cach] { return get_str_l2_size(cache_facts_of(cach.L2)); };
  auto l3 = [&cach] { return get_str_l3_size(cache_facts_of(cach.L3)); };
  EXPECT_EQ(l1i(), std::nullopt);
  EXPECT_EQ(l1d(), std::nullopt);
  EXPECT_EQ(l2(), std::nullopt);
  EXPECT_EQ(l3(), std::nullopt);

  // A level that was not found is left out whatever count the topology gave
  // it, and so is one whose size is no cache's (below 1 KiB, above 1 TiB).
  cach.L1i = {0, 8, false};
  cach.L2 = {0, 8, false};
  EXPECT_EQ(l1i(), std::nullopt);
  EXPECT_EQ(l2(), std::nullopt);
  cach.L1i = {512, 8, true};
  EXPECT_EQ(l1i(), std::nullopt);
  EXPECT_FALSE(cache_facts_of(cach.L1i).present);

  cach.L1d = {49152, 8, true};
  cach.L2 = {1310720, 8, true};
  cach.L3 = {25165824, 1, true};
  EXPECT_EQ(l1d(), "48KB (384KB Total)");
  EXPECT_EQ(l2(), "1.25MB (10MB Total)");
  EXPECT_EQ(l3(), "24MB");
}

}  // namespace
}  // namespace wafertop
