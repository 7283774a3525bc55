/*
 * Checks the estimate of peak floating-point performance, the per-microarchitecture properties it
 * rests on, and the texts made from a peak or a process size. The estimate multiplies cores,
 * frequency, units per core, a factor of 2 for FMA and the vector width. If the topology lists
 * core types, it is instead a sum with one such product per type. An unknown frequency gives -1,
 * and a result too large for int64_t is held at the maximum. The tests build a record and a
 * topology separately, because the estimate takes the topology as its own argument.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "arch/x86/peak.hpp"
#include "arch/x86/uarch/uarch_properties.hpp"
#include "report/fields.hpp"
#include "report/process.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

// Leaves the feature flags at their defaults, so a test that sets none sees the bare factor of the
// units. The vendor is left too; tests with efficiency cores set it, because the units of those
// cores depend on it.
cpu_record with_uarch(uarch_code code, int32_t process = 14) {
  cpu_record cpu;
  cpu.uarch = {code, "test", process};
  return cpu;
}

// The physical count is per socket, and the estimate multiplies the two. No core types are listed,
// which selects the single product.
topology_record cores(uint32_t physical, uint32_t sockets) {
  topology_record t;
  t.physical_cores = physical;
  t.sockets = sockets;
  return t;
}

TEST(Technology, TextsAndInvalidValues) {
  struct process_case {
    int32_t process;
    const char* text;
    const char* err;
  };
  // Only -1 is a silent "Unknown"; 0 and other negative values are also reported. Up to 100 the
  // text stays in nm, above that it is in um with two decimals, so 101 gives 0.101, printed as
  // "0.10um".
  const std::vector<process_case> cases = {
      {-1, "Unknown", ""},
      {0, "Unknown", "[ERROR]: Found invalid process: '0'\n"},
      {-7, "Unknown", "[ERROR]: Found invalid process: '-7'\n"},
      {1, "1nm", ""},
      {7, "7nm", ""},
      {100, "100nm", ""},
      {101, "0.10um", ""},
      {180, "0.18um", ""},
      {800, "0.80um", ""},
  };
  for (const process_case& c : cases) {
    stream_capture capture;
    EXPECT_EQ(get_str_technology(c.process), c.text) << c.process;
    // The internal error is followed by the request to report it.
    const std::string& err = capture.err();
    // Cuts the captured text after its first newline, keeping the newline, and compares just that
    // line. With nothing captured the length is 0 and the result is the empty string the valid
    // rows expect.
    EXPECT_EQ(err.substr(0, err.find('\n') == std::string::npos ? 0 : err.find('\n') + 1), c.err)
        << c.process;
  }
}

// 4 cores x 4.2 GHz x 2 units x 2 for FMA x 8 for AVX = 537.6 billion. The FMA and AVX factors
// come from the flags, the units from the Skylake code.
TEST(Peak, WorkedExample) {
  cpu_record cpu = with_uarch(UA_SKYLAKE);
  cpu.features.fma3 = cpu.features.avx = cpu.features.avx2 = true;
  const int64_t peak = estimate_peak_flops(cpu, cores(4, 1), 4200);
  EXPECT_EQ(peak, 537'600'000'000);
  EXPECT_EQ(get_str_peak_perf(peak), "537.60 GFLOP/s");
}

TEST(Peak, FactorsOfUnitsFmaAndVectorWidth) {
  struct peak_case {
    uarch_code code;
    feature_flags f;  // avx, avx2, avx512, sse, fma3, fma4
    int64_t per_ghz;  // estimate for one core at 1000 MHz, in GFLOP/s
  };
  // The width is 16 for AVX-512, 8 for AVX or AVX2, 4 for SSE and 1 without any; the widest one
  // counts. FMA3 and FMA4 together still double only once. Skylake with all of them gives 2 x 2 x
  // 16 = 64. Ice Lake does not count AVX-512, so it falls to the next width: 2 x 2 x 8 = 32 with
  // AVX, 2 x 4 = 8 with SSE alone, and 2 x 1 = 2 with neither.
  const std::vector<peak_case> cases = {
      {UA_ZEN, {}, 1},
      {UA_ZEN, {false, false, false, true, false, false}, 4},
      {UA_ZEN, {true, false, false, true, false, false}, 8},
      {UA_ZEN, {false, true, false, false, false, false}, 8},
      {UA_ZEN, {false, false, true, false, false, false}, 16},  // AVX-512 without AVX
      {UA_ZEN, {false, false, false, false, true, false}, 2},
      {UA_ZEN, {false, false, false, false, false, true}, 2},
      {UA_ZEN, {false, false, false, false, true, true}, 2},
      {UA_SKYLAKE, {true, true, true, true, true, false}, 64},
      {UA_ICE_LAKE, {true, true, true, true, true, false}, 32},  // AVX factor on Ice Lake
      {UA_ICE_LAKE, {false, false, true, true, false, false}, 8},
      {UA_ICE_LAKE, {false, false, true, false, false, false}, 2},
      {UA_ZEN2, {true, true, false, true, true, false}, 32},
      {UA_HASWELL, {}, 2},
      {UA_COOPER_LAKE, {}, 1},
      {UA_SUNNY_COVE, {}, 1},
      {UA_UNKNOWN, {}, 1},
  };
  for (const peak_case& c : cases) {
    cpu_record cpu = with_uarch(c.code);
    cpu.features = c.f;
    // One core at 1000 MHz makes the result the product of the factors times 10^9. The pointer
    // difference prints the row's index, since many rows share the same code.
    EXPECT_EQ(estimate_peak_flops(cpu, cores(1, 1), 1000), c.per_ghz * 1'000'000'000)
        << "code " << c.code << " case " << (&c - cases.data());
  }
}

TEST(Peak, TwoUnitsPerCoreForExactlyTheseCodes) {
  // The three sets name the exceptions, and the loop below checks each row of UARCH_PROPERTIES
  // against them in both directions. A new row that is in none of them is therefore expected to
  // have one unit, the older logo and AVX-512 counted; a row that differs must be added here as
  // well.
  const std::set<int32_t> two = {UA_HASWELL,
                                 UA_BROADWELL,
                                 UA_KABY_LAKE,
                                 UA_COMET_LAKE,
                                 UA_ROCKET_LAKE,
                                 UA_AMBER_LAKE,
                                 UA_WHISKEY_LAKE,
                                 UA_SKYLAKE,
                                 UA_CASCADE_LAKE,
                                 UA_KNIGHTS_LANDING,
                                 UA_KNIGHTS_MILL,
                                 UA_PALM_COVE,
                                 UA_COFFEE_LAKE,
                                 UA_ICE_LAKE,
                                 UA_ZEN2,
                                 UA_ZEN3,
                                 UA_ALDER_LAKE,
                                 UA_RAPTOR_LAKE,
                                 UA_SAPPHIRE_RAPIDS,
                                 UA_EMERALD_RAPIDS,
                                 UA_METEOR_LAKE,
                                 UA_ARROW_LAKE,
                                 UA_LUNAR_LAKE,
                                 UA_GRANITE_RAPIDS,
                                 UA_PANTHER_LAKE,
                                 UA_CLEARWATER_FOREST,
                                 UA_ZEN4,
                                 UA_ZEN5,
                                 UA_ZEN5_HALF,
                                 UA_NOVA_LAKE,
                                 UA_RAZOR_LAKE,
                                 UA_DIAMOND_RAPIDS,
                                 UA_CORAL_RAPIDS,
                                 UA_ZEN6};
  const std::set<int32_t> newer_logo = {
      UA_ROCKET_LAKE,    UA_ALDER_LAKE,   UA_RAPTOR_LAKE,       UA_GRACEMONT,  UA_SAPPHIRE_RAPIDS,
      UA_EMERALD_RAPIDS, UA_METEOR_LAKE,  UA_ARROW_LAKE,        UA_LUNAR_LAKE, UA_GRANITE_RAPIDS,
      UA_CRESTMONT,      UA_PANTHER_LAKE, UA_CLEARWATER_FOREST, UA_NOVA_LAKE,  UA_RAZOR_LAKE,
      UA_DIAMOND_RAPIDS, UA_CORAL_RAPIDS};
  const std::set<int32_t> avx512_not_counted = {
      UA_ICE_LAKE,     UA_ALDER_LAKE,        UA_RAPTOR_LAKE, UA_GRACEMONT,
      UA_METEOR_LAKE,  UA_ARROW_LAKE,        UA_LUNAR_LAKE,  UA_CRESTMONT,
      UA_PANTHER_LAKE, UA_CLEARWATER_FOREST, UA_ZEN4,        UA_ZEN5_HALF};
  for (const uarch_properties& row : UARCH_PROPERTIES) {
    const uarch_code code = row.code;
    EXPECT_EQ(fp_units_per_core(code), two.count(code) != 0 ? 2 : 1) << row.name;
    EXPECT_EQ(new_intel_logo_applies(code), newer_logo.count(code) != 0) << row.name;
    EXPECT_EQ(is_knights_landing(code), code == UA_KNIGHTS_LANDING) << row.name;
    EXPECT_EQ(peak_counts_avx512(code), avx512_not_counted.count(code) == 0) << row.name;
  }
}

// The order of the operations shows in the last digit: dividing by 7 before multiplying by 6 would
// give 285 714 x 6 = 1 714 284, one less than expected.
TEST(Peak, KnightsLandingSixSeventhsTruncated) {
  cpu_record cpu = with_uarch(UA_KNIGHTS_LANDING);
  // 1 core × 1 MHz × 2 units = 2 000 000; × 6 / 7 = 1 714 285.71...
  EXPECT_EQ(estimate_peak_flops(cpu, cores(1, 1), 1), 1'714'285);
  // 6 × the product would not fit in 64 bits, the result does:
  // 10^7 cores × 5 GHz × 2 units × 2 (FMA) × 16 = 3.2e18; × 6 / 7.
  cpu.features.avx512 = cpu.features.fma3 = true;
  // Dividing first would avoid the overflow but lose the remainder, ending in 852 instead of 857.
  // The exact value is needed although the intermediate product, 1.92e19, is too large.
  EXPECT_EQ(estimate_peak_flops(cpu, cores(100'000, 100), 5000), 2'742'857'142'857'142'857);
}

// Separates three outcomes: a negative frequency means unknown and gives -1, a zero factor gives a
// plain 0, and a product out of range gives the largest int64_t.
TEST(Peak, UnknownOrHostileFrequencyAndCounts) {
  cpu_record cpu = with_uarch(UA_SKYLAKE);
  cpu.features = {true, true, true, true, true, true};
  constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
  // -1 short-circuits even with no cores; any other negative value is as unknown.
  EXPECT_EQ(estimate_peak_flops(cpu, cores(0, 0), -1), -1);
  EXPECT_EQ(estimate_peak_flops(cpu, cores(4, 1), -2), -1);
  EXPECT_EQ(estimate_peak_flops(cpu, cores(4, 1), std::numeric_limits<int32_t>::min()), -1);
  // Zero is a number and not "unknown", so a zero frequency or core count yields 0 and not -1.
  EXPECT_EQ(estimate_peak_flops(cpu, cores(4, 1), 0), 0);
  EXPECT_EQ(estimate_peak_flops(cpu, cores(0, 1), 4000), 0);
  // Cores × sockets does not wrap at 32 bits.
  cpu_record plain = with_uarch(UA_ZEN);
  // 65536 x 65536 = 2^32 cores at 1 MHz with one unit. In 32-bit arithmetic the core count would
  // wrap to 0, and so would the result.
  EXPECT_EQ(estimate_peak_flops(plain, cores(65536, 65536), 1), 4'294'967'296'000'000);
  // Saturates instead of overflowing.
  const uint32_t big = std::numeric_limits<uint32_t>::max();
  EXPECT_EQ(estimate_peak_flops(cpu, cores(big, big), std::numeric_limits<int32_t>::max()), MAX);
  // A single core is enough here: the conversion from MHz to Hz already exceeds the range.
  EXPECT_EQ(estimate_peak_flops(cpu, cores(1, 1), MAX), MAX);
  cpu.uarch.code = UA_KNIGHTS_LANDING;
  // The limit has to apply to the final value. Holding the product at the maximum first and then
  // taking 6/7 of it would give a smaller number than MAX.
  EXPECT_EQ(estimate_peak_flops(cpu, cores(big, big), 4000), MAX);
}

// Processors with more than one core type: each type at its own maximum with
// its own units. Efficiency cores count the E-core column on Intel, the code's
// units on AMD; low-power ones count as efficiency cores.
TEST(Peak, SumOverCoreTypes) {
  struct hybrid_case {
    const char* name;
    cpu_vendor vendor;
    uarch_code code;
    std::vector<core_type_record> types;
    int64_t max_mhz;  // the processor's, for types whose own maximum is unknown
    int64_t peak;
  };
  // Each type lists its kind, cores, threads, threads per core and maximum in MHz. With FMA and
  // AVX a two-unit core does 32 operations per cycle and a one-unit core 16. For the first row
  // that is 8 x 5.2 GHz x 32 = 1331.2 billion plus 8 x 3.9 GHz x 16 = 499.2 billion, 1830.4
  // billion in all. A maximum of -1 is replaced by the processor's, and the sum is unknown only if
  // that is -1 too.
  const std::vector<hybrid_case> cases = {
      // 8 x 5.2 GHz x 2 x 2 x 8 + 8 x 3.9 GHz x 1 x 2 x 8
      {"i9-12900K",
       VENDOR_INTEL,
       UA_ALDER_LAKE,
       {{CORE_PERFORMANCE, 8, 16, 2, 5200}, {CORE_EFFICIENCY, 8, 8, 1, 3900}},
       5200,
       1830400000000},
      {"Meteor Lake with low-power cores",
       VENDOR_INTEL,
       UA_METEOR_LAKE,
       {{CORE_PERFORMANCE, 6, 12, 2, 4800},
        {CORE_EFFICIENCY, 8, 8, 1, 3800},
        {CORE_LOW_POWER, 2, 2, 1, 2500}},
       4800,
       921600000000 + 486400000000 + 80000000000},
      {"Skymont E-cores have two units",
       VENDOR_INTEL,
       UA_ARROW_LAKE,
       {{CORE_PERFORMANCE, 8, 8, 1, 5700}, {CORE_EFFICIENCY, 16, 16, 1, 4600}},
       5700,
       8 * 5700000000LL * 32 + 16 * 4600000000LL * 32},
      {"Zen 5c counts as Zen 5",
       VENDOR_AMD,
       UA_ZEN5_HALF,
       {{CORE_PERFORMANCE, 4, 8, 2, 5100}, {CORE_EFFICIENCY, 8, 16, 2, 3300}},
       5100,
       4 * 5100000000LL * 32 + 8 * 3300000000LL * 32},
      {"a type without its own maximum runs at the processor's",
       VENDOR_INTEL,
       UA_ALDER_LAKE,
       {{CORE_PERFORMANCE, 8, 16, 2, 5200}, {CORE_EFFICIENCY, 8, 8, 1, -1}},
       5200,
       1331200000000 + 8 * 5200000000LL * 16},
      {"no maximum known at all",
       VENDOR_AMD,
       UA_ZEN5_HALF,
       {{CORE_PERFORMANCE, 4, 8, 2, -1}, {CORE_EFFICIENCY, 8, 16, 2, -1}},
       -1,
       -1},
      {"saturates",
       VENDOR_INTEL,
       UA_ALDER_LAKE,
       {{CORE_PERFORMANCE, 0xFFFFFFFF, 0, 2, 0x7FFFFFFF},
        {CORE_EFFICIENCY, 0xFFFFFFFF, 0, 1, 0x7FFFFFFF}},
       0x7FFFFFFF,
       std::numeric_limits<int64_t>::max()},
  };
  for (const hybrid_case& c : cases) {
    SCOPED_TRACE(c.name);
    cpu_record cpu = with_uarch(c.code);
    cpu.vendor = c.vendor;
    // AVX-512 is reported but never counted on these parts.
    cpu.features.fma3 = cpu.features.avx = cpu.features.avx2 = cpu.features.avx512 = true;
    topology_record t = cores(1, 1);  // the common count is not used
    t.core_types = c.types;
    EXPECT_EQ(estimate_peak_flops(cpu, t, c.max_mhz), c.peak);
  }
  // From a thousand GFLOP/s on the text changes unit, again with two decimals: 1830.4 GFLOP/s
  // becomes 1.83 TFLOP/s.
  EXPECT_EQ(get_str_peak_perf(1830400000000), "1.83 TFLOP/s");
}

// One core type among the processors counted (a cpuset of a hybrid part's
// E-cores): that type's own units and frequency, not the performance cores'.
TEST(Peak, OneCoreTypeUsesItsOwnUnitsAndFrequency) {
  // No feature flags are set, so the result is just cores x frequency x units. The common count of
  // 4 and the frequency passed in differ from the type's own values on purpose, so that using
  // either by mistake changes the result.
  cpu_record cpu = with_uarch(UA_ALDER_LAKE);
  cpu.vendor = VENDOR_INTEL;
  topology_record t = cores(4, 1);
  t.core_types = {{CORE_EFFICIENCY, 8, 8, 1, 3900}};
  // 8 cores x 3.9 GHz x 1 unit = 31.2 billion. The common count with the code's two units at 5.2
  // GHz would give 41.6 billion.
  EXPECT_EQ(estimate_peak_flops(cpu, t, 5200), 8 * 3900000000LL * 1);
  t.core_types = {{CORE_PERFORMANCE, 2, 4, 2, 5200}};
  // The frequency passed in is now the lower one, which shows that the type's own maximum wins in
  // both directions.
  EXPECT_EQ(estimate_peak_flops(cpu, t, 3900), 2 * 5200000000LL * 2);
  t.core_types = {{CORE_EFFICIENCY, 8, 8, 1, -1}};  // no leaf 0x16: the record's maximum
  EXPECT_EQ(estimate_peak_flops(cpu, t, 3900), 8 * 3900000000LL * 1);
}

}  // namespace
}  // namespace wafertop
