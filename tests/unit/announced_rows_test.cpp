#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arch/x86/peak.hpp"
#include "arch/x86/probe_cpu.hpp"
#include "arch/x86/uarch/uarch_properties.hpp"
#include "arch/x86/x86_facts.hpp"
#include "report/logo.hpp"
#include "report/model.hpp"
#include "support/fake_machine.hpp"
#include "support/stream_capture.hpp"

// The processors that ship after the recorded dumps, each from a signature on
// an otherwise ordinary fake processor: the name, the process, the logo and
// the factors of the peak estimate; and the AVX10 version in the AVX list.
namespace wafertop {
namespace {

using test::AMD;
using test::fake_machine;
using test::INTEL;

// A 32 KB descriptor of leaf 4 or 0x8000001D, private to its processor.
constexpr cpuid_regs private_cache(uint32_t type, uint32_t level) {
  return {type | (level << 5), (7u << 22) | 63u, 63, 0};
}

constexpr uint32_t LEAF1_ECX_AVX_FMA = (1u << 28) | (1u << 12);
constexpr uint32_t LEAF1_EDX_SSE = 1u << 25;
constexpr uint32_t LEAF7_EBX_AVX2 = 1u << 5;
constexpr uint32_t LEAF7_EBX_AVX512F = 1u << 16;

// One core of one thread at 1000 MHz (leaf 0x16) with SSE, AVX, AVX2 and FMA,
// and AVX-512 when asked; Intel with leaves 4 and 0xB, AMD with leaves
// 0x8000001D and 0x8000001E.
fake_machine one_core(const char* vendor, uint32_t signature, bool avx512) {
  fake_machine m;
  m.vendor(vendor, 0x16, 0x8000001E).brand("Test CPU");
  m.all(1, 0, {signature, 0, LEAF1_ECX_AVX_FMA, LEAF1_EDX_SSE});
  m.all(7, 0, {0, LEAF7_EBX_AVX2 | (avx512 ? LEAF7_EBX_AVX512F : 0u), 0, 0});
  m.all(0x16, 0, {1000, 1000, 100, 0});
  if (std::string(vendor) == INTEL) {
    m.all(4, 0, private_cache(1, 1)).all(4, 1, private_cache(2, 1));
    m.all(0xB, 0, {0, 1, 1u << 8, 0}).all(0xB, 1, {0, 1, 2u << 8, 0});
  } else {
    m.all(0x80000001, 0, {0, 0, 1u << 22, 0});  // topology extensions
    m.all(0x8000001D, 0, private_cache(1, 1)).all(0x8000001D, 1, private_cache(2, 1));
  }
  return m;
}

std::map<report_field_kind, std::string> texts_of(const cpu_record& cpu) {
  std::map<report_field_kind, std::string> texts;
  for (const report_field& f : build_report_model(x86_facts_of(cpu), display_options{}).fields)
    texts[f.kind] = f.value.value_or("(none)");
  return texts;
}

// The long logo the report draws on a wide terminal without logo options.
std::string_view logo_art_of(const cpu_record& cpu) {
  return choose_logo(x86_facts_of(cpu).logo, use_new_intel_logo(x86_facts_of(cpu), logo_options{}),
                     400, 40, logo_options{})
      .art;
}

struct announced_row {
  const char* vendor;
  uint32_t signature;  // CPUID.1:EAX
  const char* uarch;
  const char* technology;
  logo_id logo;
  const char* peak;              // one core at 1 GHz: 2 units x FMA x 8 ...
  const char* peak_with_avx512;  // ... or x 16 where AVX-512 counts
};

TEST(AnnouncedRows, NameProcessLogoAndPeakFactors) {
  // clang-format off
  const std::vector<announced_row> rows = {
      // family 18: F 15, EF 3
      {INTEL, 0x00300F10, "Nova Lake",      "2nm",     LOGO_INTEL_NEW_LONG, "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {INTEL, 0x00300F32, "Nova Lake",      "2nm",     LOGO_INTEL_NEW_LONG, "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {INTEL, 0x00300F60, "Razor Lake",     "Unknown", LOGO_INTEL_NEW_LONG, "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {INTEL, 0x00300F71, "Razor Lake",     "Unknown", LOGO_INTEL_NEW_LONG, "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {INTEL, 0x00300F90, "Razor Lake",     "Unknown", LOGO_INTEL_NEW_LONG, "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {INTEL, 0x00300FA3, "Razor Lake",     "Unknown", LOGO_INTEL_NEW_LONG, "32.00 GFLOP/s", "64.00 GFLOP/s"},
      // family 19: F 15, EF 4
      {INTEL, 0x00400F11, "Diamond Rapids", "2nm",     LOGO_INTEL_NEW_LONG, "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {INTEL, 0x00400F80, "Coral Rapids",   "Unknown", LOGO_INTEL_NEW_LONG, "32.00 GFLOP/s", "64.00 GFLOP/s"},
      // family 0x1A: F 15, EF 11; the first and last model of each range
      {AMD,   0x00B50F00, "Zen 6",          "Unknown", LOGO_AMD_LONG,       "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {AMD,   0x00B50FF1, "Zen 6",          "Unknown", LOGO_AMD_LONG,       "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {AMD,   0x00B80F00, "Zen 6",          "Unknown", LOGO_AMD_LONG,       "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {AMD,   0x00BA0FF0, "Zen 6",          "Unknown", LOGO_AMD_LONG,       "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {AMD,   0x00BC0F00, "Zen 6",          "Unknown", LOGO_AMD_LONG,       "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {AMD,   0x00BC0FF2, "Zen 6",          "Unknown", LOGO_AMD_LONG,       "32.00 GFLOP/s", "64.00 GFLOP/s"},
      // Beside the rows: unknown, one unit, the older logo; the rows before
      // them unchanged.
      {INTEL, 0x00300F20, "Unknown",        "Unknown", LOGO_INTEL_OLD_LONG, "16.00 GFLOP/s", "32.00 GFLOP/s"},
      {INTEL, 0x00400F20, "Unknown",        "Unknown", LOGO_INTEL_OLD_LONG, "16.00 GFLOP/s", "32.00 GFLOP/s"},
      {INTEL, 0x000C06C0, "Panther Lake",   "2nm",     LOGO_INTEL_NEW_LONG, "32.00 GFLOP/s", "32.00 GFLOP/s"},
      {AMD,   0x00B40F40, "Zen 5",          "4nm",     LOGO_AMD_LONG,       "32.00 GFLOP/s", "64.00 GFLOP/s"},
      {AMD,   0x00B60F00, "Zen 5",          "4nm",     LOGO_AMD_LONG,       "32.00 GFLOP/s", "32.00 GFLOP/s"},
  };
  // clang-format on
  for (const announced_row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.vendor << " " << std::hex << r.signature);
    const bool known = std::string(r.uarch) != "Unknown";
    for (const bool avx512 : {false, true}) {
      fake_machine m = one_core(r.vendor, r.signature, avx512);
      m.install();
      stream_capture cap;
      std::optional<cpu_record> cpu = probe_cpu();
      ASSERT_TRUE(cpu.has_value());
      fill_peak_estimate(*cpu);
      std::map<report_field_kind, std::string> texts = texts_of(*cpu);
      EXPECT_EQ(texts[FIELD_UARCH], r.uarch);
      EXPECT_EQ(texts[FIELD_TECHNOLOGY], r.technology);
      EXPECT_EQ(texts[FIELD_PEAK], avx512 ? r.peak_with_avx512 : r.peak);
      EXPECT_EQ(logo_art_of(*cpu), catalogue_logo(r.logo).art);
      // A signature no row knows is one internal error; a known one none.
      EXPECT_EQ(cap.err().find("Unknown microarchitecture") != std::string::npos, !known)
          << cap.err();
    }
  }
}

// Nova Lake and Razor Lake are hybrid: their efficiency cores have two units
// as the performance cores do, and AVX-512 counts on every core where leaf 7
// reports it; Arrow Lake's never does.
TEST(AnnouncedRows, HybridPartsCountAvx512OnEveryCore) {
  struct hybrid_case {
    uarch_code code;
    bool avx512;
    int64_t gflops;  // 1 P-core and 2 E-cores at 1 GHz, with AVX2 and FMA
  };
  const std::vector<hybrid_case> cases = {
      {UA_NOVA_LAKE, false, 3 * 2 * 2 * 8},      {UA_NOVA_LAKE, true, 3 * 2 * 2 * 16},
      {UA_RAZOR_LAKE, false, 3 * 2 * 2 * 8},     {UA_RAZOR_LAKE, true, 3 * 2 * 2 * 16},
      {UA_ARROW_LAKE, true, 3 * 2 * 2 * 8},      {UA_ALDER_LAKE, true, (1 * 2 + 2 * 1) * 2 * 8},
      {UA_DIAMOND_RAPIDS, true, 3 * 2 * 2 * 16},
  };
  topology_record topo;
  topo.core_types = {{CORE_PERFORMANCE, 1, 1, 1, 1000}, {CORE_EFFICIENCY, 2, 2, 1, 1000}};
  for (const hybrid_case& c : cases) {
    cpu_record cpu;
    cpu.vendor = VENDOR_INTEL;
    cpu.uarch.code = c.code;
    cpu.features.avx = cpu.features.avx2 = cpu.features.fma3 = cpu.features.sse = true;
    cpu.features.avx512 = c.avx512;
    EXPECT_EQ(estimate_peak_flops(cpu, topo, -1), c.gflops * 1'000'000'000)
        << uarch_properties_of(c.code).name << (c.avx512 ? " with AVX-512" : "");
  }
}

// A Granite Rapids-like processor: leaf 7 subleaf 1 EDX[19] enumerates AVX10
// and leaf 0x24 EBX[7:0] gives its version. Each leaf is read only where it
// exists, so the probe executes at most two CPUID instructions more.
TEST(Avx10, VersionEndsTheAvxList) {
  struct avx10_case {
    const char* name;
    uint32_t max_std;
    uint32_t leaf7_eax;  // the highest subleaf of leaf 7
    bool bit;            // CPUID.(EAX=07H,ECX=01H):EDX[19]
    uint32_t leaf24_ebx;
    const char* avx;
    uint64_t more_cpuid;  // executions beyond those of the same processor without AVX10
  };
  const std::vector<avx10_case> cases = {
      {"version 1", 0x24, 1, true, 0x00070001, "AVX,AVX2,AVX512,AVX10.1", 2},
      {"version 2", 0x24, 2, true, 0x00070002, "AVX,AVX2,AVX512,AVX10.2", 2},
      {"EBX[7:0] only", 0x24, 1, true, 0xFFFFFF0C, "AVX,AVX2,AVX512,AVX10.12", 2},
      {"version 0", 0x24, 1, true, 0x00070000, "AVX,AVX2,AVX512", 2},
      {"without the bit", 0x24, 1, false, 0x00070001, "AVX,AVX2,AVX512", 1},
      {"without subleaf 1", 0x24, 0, true, 0x00070001, "AVX,AVX2,AVX512", 0},
      {"without leaf 0x24", 0x23, 1, true, 0x00070001, "AVX,AVX2,AVX512", 1},
  };
  auto machine = [](const avx10_case& c) {
    fake_machine m = one_core(INTEL, 0x000A06D1, true);
    m.vendor(INTEL, c.max_std, 0x80000008);
    m.all(7, 0, {c.leaf7_eax, LEAF7_EBX_AVX2 | LEAF7_EBX_AVX512F, 0, 0});
    m.all(7, 1, {0, 0, 0, c.bit ? 1u << 19 : 0u});
    m.all(0x24, 0, {0, c.leaf24_ebx, 0, 0});
    return m;
  };
  for (const avx10_case& c : cases) {
    SCOPED_TRACE(c.name);
    table_platform& with = machine(c).install();
    stream_capture cap;
    std::optional<cpu_record> cpu = probe_cpu();
    ASSERT_TRUE(cpu.has_value());
    EXPECT_EQ(texts_of(*cpu)[FIELD_AVX], c.avx);
    const uint64_t executions = with.cpuid_count();
    // The same processor with level 0x16 and no subleaf of leaf 7 beyond 0.
    fake_machine plain = machine(c);
    plain.vendor(INTEL, 0x16, 0x80000008).all(7, 0, {0, LEAF7_EBX_AVX2 | LEAF7_EBX_AVX512F, 0, 0});
    table_platform& p = plain.install();
    ASSERT_TRUE(probe_cpu().has_value());
    EXPECT_EQ(executions - p.cpuid_count(), c.more_cpuid);
    EXPECT_EQ(cap.err(), "");
  }
}

}  // namespace
}  // namespace wafertop
