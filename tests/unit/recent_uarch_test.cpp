/*
 * Checks that the tables behind processor identification agree with each other and give the
 * expected results. The first tests walk whole tables: the signature rows, which turn a CPUID
 * value into a code, and UARCH_PROPERTIES, where the code is also the index of its row. A code
 * added to one side only, or out of order, fails there. The later tests feed chosen signatures and
 * codes through identify_uarch, estimate_peak_flops and use_new_intel_logo. Records are built
 * directly in memory, so no fake machine is installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "arch/x86/peak.hpp"
#include "arch/x86/uarch/amd_uarch_table.hpp"
#include "arch/x86/uarch/intel_uarch_table.hpp"
#include "arch/x86/uarch/uarch_db.hpp"
#include "arch/x86/uarch/uarch_properties.hpp"
#include "arch/x86/x86_facts.hpp"
#include "report/logo.hpp"
#include "report/process.hpp"
#include "support/stream_capture.hpp"

// The microarchitecture codes, and the rows of the recent processors: names,
// process texts, peak factors and the Intel logo.
namespace wafertop {
namespace {

// Everything but the vendor and the code keeps its default, so a difference between two such
// records can only come from those two.
cpu_record with_uarch(cpu_vendor vendor, uarch_code code) {
  cpu_record cpu;
  cpu.vendor = vendor;
  cpu.uarch.code = code;
  return cpu;
}

TEST(UarchCodes, OneRowPerCodeWithAName) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < UARCH_CODE_COUNT; ++i) {
    const uarch_properties& row = UARCH_PROPERTIES[i];
    // The code has to equal the position of its row, because the lookup goes from code to row. A
    // row inserted in the middle of the table without the same place in the enumeration fails from
    // there on.
    EXPECT_EQ(static_cast<std::size_t>(row.code), i) << row.name;
    EXPECT_NE(std::string(row.name), "") << "code " << row.code;
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    // Comparing addresses proves that the lookup returns the table's own row and not the fallback
    // for unknown codes.
    EXPECT_EQ(&uarch_properties_of(row.code), &row) << row.name;
    EXPECT_TRUE(row.fp_units == 1 || row.fp_units == 2) << row.name;
    EXPECT_TRUE(row.e_core_fp_units == 1 || row.e_core_fp_units == 2) << row.name;
  }
  EXPECT_EQ(UARCH_PROPERTIES[0].code, UA_UNKNOWN);
  EXPECT_EQ(std::string(uarch_properties_of(UA_UNKNOWN).name), "Unknown");
  // A value outside the enumeration reads as unknown.
  const auto past_the_last = static_cast<int32_t>(UARCH_CODE_COUNT);
  for (const int32_t outside : {past_the_last, past_the_last + 1, -1, INT32_MIN, INT32_MAX})
    EXPECT_EQ(uarch_properties_of(static_cast<uarch_code>(outside)).code, UA_UNKNOWN) << outside;
}

// Every signature row's code has its properties, and every code but the
// unknown one is given by some row.
TEST(UarchCodes, EverySignatureRowsCodeIsInTheCodeTable) {
  std::set<int32_t> given;
  auto walk = [&](std::span<const uarch_row> rows, const char* table) {
    for (const uarch_row& row : rows) {
      // A code without a row of its own would read back as UA_UNKNOWN, so the comparison catches
      // it.
      EXPECT_EQ(uarch_properties_of(row.code).code, row.code) << table << " " << row.name;
      given.insert(row.code);
    }
  };
  walk(INTEL_UARCH_TABLE, "Intel");
  walk(AMD_UARCH_TABLE, "AMD");
  // The set holds a code once however many signature rows share it, so the count is 0 or 1. The
  // expected 0 for the unknown code means that no signature row may carry it.
  for (const uarch_properties& row : UARCH_PROPERTIES)
    EXPECT_EQ(given.count(row.code), row.code == UA_UNKNOWN ? 0u : 1u) << row.name;
}

// The efficiency cores of hybrid parts; every other code has the same units on
// every core.
TEST(UarchCodes, EfficiencyCoreUnits) {
  const std::vector<std::pair<uarch_code, int32_t>> hybrid = {
      {UA_ALDER_LAKE, 1}, {UA_RAPTOR_LAKE, 1},  {UA_METEOR_LAKE, 1}, {UA_ARROW_LAKE, 2},
      {UA_LUNAR_LAKE, 2}, {UA_PANTHER_LAKE, 2}, {UA_NOVA_LAKE, 2},   {UA_RAZOR_LAKE, 2},
  };
  for (const auto& [code, units] : hybrid) {
    EXPECT_EQ(uarch_properties_of(code).fp_units, 2) << code;
    EXPECT_EQ(uarch_properties_of(code).e_core_fp_units, units) << code;
  }
  // A code whose efficiency cores have fewer units than its other cores must be listed above, or
  // this loop fails. Codes such as UA_ARROW_LAKE, with two units on both kinds, would pass here
  // even if unlisted, so their values rest on the first loop.
  for (const uarch_properties& row : UARCH_PROPERTIES) {
    const bool is_hybrid = std::any_of(hybrid.begin(), hybrid.end(),
                                       [&](const auto& h) { return h.first == row.code; });
    if (!is_hybrid) {
      EXPECT_EQ(row.e_core_fp_units, row.fp_units) << row.name;
    }
  }
}

// Name and code are separate because several names can share one code: "Sierra Forest" and "Grand
// Ridge" both carry UA_CRESTMONT, and "Zen 4c" carries UA_ZEN4. The code decides the computed
// properties, while the name is what a reader sees.
struct recent_case {
  signature_table table;
  uint32_t eax;  // CPUID.1:EAX; the stepping is arbitrary where the row takes any
  const char* name;
  uarch_code code;
  const char* technology;
};

// A signature packs, from the lowest bits up, stepping, model, family, extended model and extended
// family. For 0x000906A3 that is stepping 3, model 0xA, family 6 and extended model 9, together
// model 0x9A. For 0x00A40F41 the family is 0xF plus 0xA, so 0x19, and the model is 0x44.
// Neighbouring models can differ in process alone: 0x00890F02 gives 7nm and 0x00890F10 gives 6nm,
// both "Zen 2".
TEST(RecentRows, NameCodeAndTechnology) {
  constexpr signature_table I = SIGNATURE_TABLE_INTEL;
  constexpr signature_table A = SIGNATURE_TABLE_AMD;
  // clang-format off
  const std::vector<recent_case> cases = {
      {I, 0x000806F8, "Sapphire Rapids",   UA_SAPPHIRE_RAPIDS,   "7nm"},
      {I, 0x00090672, "Alder Lake",        UA_ALDER_LAKE,        "7nm"},
      {I, 0x000906A3, "Alder Lake",        UA_ALDER_LAKE,        "7nm"},
      {I, 0x000A06A4, "Meteor Lake",       UA_METEOR_LAKE,       "4nm"},
      {I, 0x000A06C0, "Meteor Lake",       UA_METEOR_LAKE,       "4nm"},
      {I, 0x000A06D1, "Granite Rapids",    UA_GRANITE_RAPIDS,    "3nm"},
      {I, 0x000A06E1, "Granite Rapids",    UA_GRANITE_RAPIDS,    "3nm"},
      {I, 0x000A06F3, "Sierra Forest",     UA_CRESTMONT,         "3nm"},
      {I, 0x000B0650, "Arrow Lake",        UA_METEOR_LAKE,       "3nm"},
      {I, 0x000B0660, "Grand Ridge",       UA_CRESTMONT,         "Unknown"},
      {I, 0x000B0671, "Raptor Lake",       UA_RAPTOR_LAKE,       "7nm"},
      {I, 0x000B06A2, "Raptor Lake",       UA_RAPTOR_LAKE,       "7nm"},
      {I, 0x000B06D1, "Lunar Lake",        UA_LUNAR_LAKE,        "3nm"},
      {I, 0x000B06E0, "Gracemont",         UA_GRACEMONT,         "7nm"},
      {I, 0x000B06F2, "Raptor Lake",       UA_RAPTOR_LAKE,       "7nm"},
      {I, 0x000C0652, "Arrow Lake",        UA_ARROW_LAKE,        "3nm"},
      {I, 0x000C0662, "Arrow Lake",        UA_ARROW_LAKE,        "3nm"},
      {I, 0x000C06C0, "Panther Lake",      UA_PANTHER_LAKE,      "2nm"},
      {I, 0x000C06F2, "Emerald Rapids",    UA_EMERALD_RAPIDS,    "7nm"},
      {I, 0x000D0650, "Wildcat Lake",      UA_PANTHER_LAKE,      "2nm"},
      {I, 0x000D0671, "Bartlett Lake",     UA_RAPTOR_LAKE,       "7nm"},
      {I, 0x000D06D0, "Clearwater Forest", UA_CLEARWATER_FOREST, "2nm"},
      {I, 0x000E0650, "Panther Lake",      UA_PANTHER_LAKE,      "2nm"},
      {A, 0x00820F01, "Zen",               UA_ZEN,               "14nm"},
      {A, 0x00840F70, "Zen 2",             UA_ZEN2,              "7nm"},
      {A, 0x00850F00, "Zen",               UA_ZEN,               "14nm"},
      {A, 0x00880F40, "Zen 2",             UA_ZEN2,              "7nm"},
      {A, 0x00890F02, "Zen 2",             UA_ZEN2,              "7nm"},
      {A, 0x00890F10, "Zen 2",             UA_ZEN2,              "6nm"},
      {A, 0x008A0F00, "Zen 2",             UA_ZEN2,              "6nm"},
      {A, 0x00A00F11, "Zen 3",             UA_ZEN3,              "7nm"},
      {A, 0x00A00F82, "Zen 3",             UA_ZEN3,              "7nm"},
      {A, 0x00A10F11, "Zen 4",             UA_ZEN4,              "5nm"},
      {A, 0x00A10F81, "Zen 4",             UA_ZEN4,              "5nm"},
      {A, 0x00A40F41, "Zen 3+",            UA_ZEN3,              "6nm"},
      {A, 0x00A60F12, "Zen 4",             UA_ZEN4,              "5nm"},
      {A, 0x00A70F41, "Zen 4",             UA_ZEN4,              "4nm"},
      {A, 0x00A70F52, "Zen 4",             UA_ZEN4,              "4nm"},
      {A, 0x00A70F80, "Zen 4",             UA_ZEN4,              "4nm"},
      {A, 0x00A70FC0, "Zen 4",             UA_ZEN4,              "4nm"},
      {A, 0x00AA0F02, "Zen 4c",            UA_ZEN4,              "5nm"},
      {A, 0x00B00F21, "Zen 5",             UA_ZEN5,              "4nm"},
      {A, 0x00B00F81, "Zen 5",             UA_ZEN5,              "4nm"},
      {A, 0x00B10F10, "Zen 5c",            UA_ZEN5,              "3nm"},
      {A, 0x00B20F40, "Zen 5",             UA_ZEN5_HALF,         "4nm"},
      {A, 0x00B40F40, "Zen 5",             UA_ZEN5,              "4nm"},
      {A, 0x00B60F00, "Zen 5",             UA_ZEN5_HALF,         "4nm"},
      {A, 0x00B60F80, "Zen 5",             UA_ZEN5_HALF,         "4nm"},
      {A, 0x00B70F00, "Zen 5",             UA_ZEN5,              "4nm"},
  };
  // clang-format on
  for (const recent_case& c : cases) {
    // A fresh capture for each signature ties any diagnostic to the case that caused it. A known
    // signature must write nothing, even where its process text is "Unknown".
    stream_capture capture;
    cpu_record cpu;
    cpu.uarch = identify_uarch(c.table, c.eax);
    EXPECT_EQ(cpu.uarch.name, c.name) << std::hex << c.eax;
    EXPECT_EQ(cpu.uarch.code, c.code) << std::hex << c.eax;
    EXPECT_EQ(get_str_technology(cpu.uarch.process), c.technology) << std::hex << c.eax;
    EXPECT_EQ(capture.err(), "") << std::hex << c.eax;
  }
}

// One core at 1000 MHz with AVX, AVX2 and FMA3, without and with AVX-512: the
// units per core times 2 for FMA times 8, or 16 where AVX-512 counts.
TEST(RecentRows, PeakFactorWithAndWithoutAvx512) {
  // With one core at 1000 MHz, two units give 1 x 1000 MHz x 2 x 2 x 8 = 32 GFLOP/s, and 64 with
  // the factor 16. One unit gives 16. Equal numbers in both columns mean that the AVX-512 flag
  // must not change the result for that code.
  struct peak_case {
    uarch_code code;
    int64_t without_avx512;  // GFLOP/s
    int64_t with_avx512;
  };
  const std::vector<peak_case> cases = {
      {UA_SAPPHIRE_RAPIDS, 32, 64},  // two units, AVX-512 counted
      {UA_ALDER_LAKE, 32, 32},       // two units; AVX-512 of early microcode not counted
      {UA_GRACEMONT, 16, 16},        // one unit
      {UA_CLEARWATER_FOREST, 32, 32},
      {UA_ZEN4, 32, 32},  // 512-bit work on 256-bit units
      {UA_ZEN5, 32, 64},  // full 512-bit data path
      {UA_ZEN5_HALF, 32, 32},
  };
  topology_record one_core;
  one_core.physical_cores = 1;
  one_core.sockets = 1;
  for (const peak_case& c : cases) {
    // Every case uses the AMD vendor, the Intel codes included, so the expected factors have to
    // follow from the code and the feature flags.
    cpu_record cpu = with_uarch(VENDOR_AMD, c.code);
    cpu.features.avx = cpu.features.avx2 = cpu.features.fma3 = cpu.features.sse = true;
    EXPECT_EQ(estimate_peak_flops(cpu, one_core, 1000), c.without_avx512 * 1'000'000'000)
        << uarch_properties_of(c.code).name;
    // The same record is used again with only this flag added, so a change in the estimate comes
    // from AVX-512 alone.
    cpu.features.avx512 = true;
    EXPECT_EQ(estimate_peak_flops(cpu, one_core, 1000), c.with_avx512 * 1'000'000'000)
        << uarch_properties_of(c.code).name;
  }
}

// Rocket Lake and every Intel code after it get the newer logo; the options
// still decide when given.
TEST(RecentRows, NewerIntelLogo) {
  const std::set<int32_t> newer = {
      UA_ROCKET_LAKE,    UA_ALDER_LAKE,   UA_RAPTOR_LAKE,       UA_GRACEMONT,  UA_SAPPHIRE_RAPIDS,
      UA_EMERALD_RAPIDS, UA_METEOR_LAKE,  UA_ARROW_LAKE,        UA_LUNAR_LAKE, UA_GRANITE_RAPIDS,
      UA_CRESTMONT,      UA_PANTHER_LAKE, UA_CLEARWATER_FOREST, UA_NOVA_LAKE,  UA_RAZOR_LAKE,
      UA_DIAMOND_RAPIDS, UA_CORAL_RAPIDS};
  // Every code is tried with the Intel vendor, those of AMD processors included, and a code
  // outside the set must give the older logo. A new Intel code that gets the newer logo therefore
  // has to be added to the set.
  for (const uarch_properties& row : UARCH_PROPERTIES) {
    EXPECT_EQ(use_new_intel_logo(x86_facts_of(with_uarch(VENDOR_INTEL, row.code)), logo_options{}),
              newer.count(row.code) != 0)
        << row.name;
  }
  // Each option is tested on a code whose default is the opposite: Alder Lake is in the set but
  // must give way to the request for the old logo, and Comet Lake is not in it but must follow the
  // request for the new one.
  const logo_options want_old{false, false, false, true};
  const logo_options want_new{false, false, true, false};
  EXPECT_FALSE(use_new_intel_logo(x86_facts_of(with_uarch(VENDOR_INTEL, UA_ALDER_LAKE)), want_old));
  EXPECT_TRUE(use_new_intel_logo(x86_facts_of(with_uarch(VENDOR_INTEL, UA_COMET_LAKE)), want_new));
}

}  // namespace
}  // namespace wafertop
