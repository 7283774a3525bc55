/*
 * Runs the x86 probe steps against a fake machine whose CPUID answers each test sets, and checks
 * both the record they fill and the exact text they write. A test describes the machine and
 * installs it before probing, because the probe functions take no machine argument and read the
 * installed one. Some tests call single steps: they put the highest leaf levels into the record
 * first, through probe_vendor or by hand, since a step compares the leaf it needs with those
 * levels. Others run probe_cpu or probe_for_debug whole. Tests that expect the warnings about
 * missing leaves hold a verbose_scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "arch/x86/probe_cpu.hpp"
#include "build_config.hpp"
#include "cli/diagnostics.hpp"
#include "support/fake_machine.hpp"
#include "support/stream_capture.hpp"
#include "support/streams.hpp"

namespace wafertop {
namespace {

using test::AMD;
using test::fake_machine;
using test::INTEL;

using test::verbose_scope;

// The levels given here would allow many more leaves, so a count of one shows that the refusal
// comes straight after the vendor string is read. The error is expected although no verbose_scope
// is held.
TEST(ProbeCpu, UnknownVendorIsRefused) {
  fake_machine m;
  m.vendor("CentaurHauls", 0xD, 0x80000008);
  auto& p = m.install();
  stream_capture cap;
  EXPECT_FALSE(probe_cpu().has_value());
  EXPECT_EQ(cap.err(), "[ERROR]: Unknown CPU vendor: CentaurHauls\n");
  EXPECT_EQ(cap.out(), "");
  EXPECT_EQ(p.cpuid_count(), 1u);  // leaf 0 only
}

// Level 0 rules out leaves 1 and 7, and extended level 0x80000000 rules out 0x80000001 and the
// brand leaves. The expected text fixes the order too: probe_features warns for 1, 7 and
// 0x80000001, then probe_name for 0x80000004.
TEST(ProbeCpu, MissingLeavesWarnAndLeaveDefaults) {
  verbose_scope verbose;
  fake_machine m;
  m.vendor(INTEL, 0, 0x80000000);
  // With every ECX and EDX bit set, a probe that ignored the level would turn on feature flags and
  // the hypervisor, and the checks below would fail.
  m.all(1, 0, {0, 0, 0xFFFFFFFF, 0xFFFFFFFF});  // not read: level 0
  m.install();
  stream_capture cap;
  cpu_record cpu;
  ASSERT_TRUE(probe_vendor(cpu));
  cpu.max_ext_level = 0x80000000;
  probe_features(cpu);
  probe_name(cpu);
  EXPECT_EQ(cap.err(),
            "[WARNING]: Can't read features information from cpuid (needed level is 0x00000001, "
            "max is 0x00000000)\n"
            "[WARNING]: Can't read features information from cpuid (needed level is 0x00000007, "
            "max is 0x00000000)\n"
            "[WARNING]: Can't read features information from cpuid (needed extended level is "
            "0x80000001, max is 0x80000000)\n"
            "[WARNING]: Can't read cpu name from cpuid (needed extended level is 0x80000004, max "
            "is 0x80000000)\n");
  EXPECT_FALSE(cpu.features.sse || cpu.features.avx || cpu.features.fma3 || cpu.features.fma4 ||
               cpu.features.avx2 || cpu.features.avx512);
  EXPECT_FALSE(cpu.hypervisor.present);
  EXPECT_EQ(cpu.name, "Unknown");
}

// Level 6 is the last one without leaf 7. That leaf still answers with every EBX bit set, so the
// flags stay false only if the level is compared before the answer is used.
TEST(ProbeCpu, LevelSixHasNoLeafSeven) {
  verbose_scope verbose;
  fake_machine m;
  m.vendor(INTEL, 6, 0x80000008);
  m.all(7, 0, {0, 0xFFFFFFFF, 0, 0});
  m.install();
  stream_capture cap;
  cpu_record cpu;
  ASSERT_TRUE(probe_vendor(cpu));
  cpu.max_ext_level = 0x80000008;
  probe_features(cpu);
  EXPECT_FALSE(cpu.features.avx2);
  EXPECT_FALSE(cpu.features.avx512);
  EXPECT_NE(cap.err().find("(needed level is 0x00000007, max is 0x00000006)"), std::string::npos);
}

// The registers stand in the order EAX, EBX, ECX, EDX. The pointer to member names the flag that
// the row should set, so one test body serves every flag.
struct feature_case {
  const char* name;
  uint32_t leaf;
  cpuid_regs regs;
  bool feature_flags::*flag;
};

class FeatureBits : public ::testing::TestWithParam<feature_case> {};

// A single bit is set in a single leaf, and all six flags are then compared, so a bit that also
// sets a second flag fails as surely as one that sets none. The levels 7 and 0x80000001 are just
// high enough for the three leaves used in the table.
TEST_P(FeatureBits, EachBitSetsItsFlagAlone) {
  const feature_case& c = GetParam();
  fake_machine m;
  m.vendor(INTEL, 7, 0x80000001);
  m.all(c.leaf, 0, c.regs);
  m.install();
  cpu_record cpu;
  ASSERT_TRUE(probe_vendor(cpu));
  cpu.max_ext_level = 0x80000001;
  probe_features(cpu);
  feature_flags expected;
  expected.*(c.flag) = true;
  const feature_flags& f = cpu.features;
  EXPECT_EQ(f.avx, expected.avx);
  EXPECT_EQ(f.avx2, expected.avx2);
  EXPECT_EQ(f.avx512, expected.avx512);
  EXPECT_EQ(f.sse, expected.sse);
  EXPECT_EQ(f.fma3, expected.fma3);
  EXPECT_EQ(f.fma4, expected.fma4);
}

// Eight different leaf 7 bits lead to the one avx512 flag, and any of them is enough. The avx2 and
// avx512 rows leave leaf 1 at zero, so these flags must not depend on the avx bit. The row names
// become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FeatureBits,
    ::testing::Values(feature_case{"avx", 1, {0, 0, 1u << 28, 0}, &feature_flags::avx},
                      feature_case{"sse", 1, {0, 0, 0, 1u << 25}, &feature_flags::sse},
                      feature_case{"fma3", 1, {0, 0, 1u << 12, 0}, &feature_flags::fma3},
                      feature_case{"avx2", 7, {0, 1u << 5, 0, 0}, &feature_flags::avx2},
                      feature_case{"avx512f", 7, {0, 1u << 16, 0, 0}, &feature_flags::avx512},
                      feature_case{"avx512dq", 7, {0, 1u << 17, 0, 0}, &feature_flags::avx512},
                      feature_case{"avx512ifma", 7, {0, 1u << 21, 0, 0}, &feature_flags::avx512},
                      feature_case{"avx512pf", 7, {0, 1u << 26, 0, 0}, &feature_flags::avx512},
                      feature_case{"avx512er", 7, {0, 1u << 27, 0, 0}, &feature_flags::avx512},
                      feature_case{"avx512cd", 7, {0, 1u << 28, 0, 0}, &feature_flags::avx512},
                      feature_case{"avx512bw", 7, {0, 1u << 30, 0, 0}, &feature_flags::avx512},
                      feature_case{"avx512vl", 7, {0, 1u << 31, 0, 0}, &feature_flags::avx512},
                      feature_case{"fma4", 0x80000001, {0, 0, 1u << 16, 0}, &feature_flags::fma4}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Both vendors get the same answer, bit 22 of ECX in leaf 0x80000001, so only the vendor can make
// the difference.
TEST(ProbeCpu, TopologyExtensionsOnlyOnAmd) {
  for (const char* vendor : {INTEL, AMD}) {
    fake_machine m;
    m.vendor(vendor, 1, 0x80000001);
    m.all(0x80000001, 0, {0, 0, 1u << 22, 0});
    m.install();
    cpu_record cpu;
    ASSERT_TRUE(probe_vendor(cpu));
    cpu.max_ext_level = 0x80000001;
    probe_features(cpu);
    EXPECT_EQ(cpu.topology_extensions, std::string(vendor) == AMD) << vendor;
  }
}

// A run of blanks shrinks to one and leading blanks vanish, but a trailing run is not removed:
// "AMD EPYC" with 40 blanks keeps one. A string of 48 blanks is all leading, so it ends empty.
// Tabs are not blanks here and stay as they are.
TEST(BrandString, Trimming) {
  struct {
    std::string raw;
    std::string trimmed;
  } cases[] = {
      {"   Intel(R)  Core(TM) i7", "Intel(R) Core(TM) i7"},
      {"AMD EPYC" + std::string(40, ' '), "AMD EPYC "},
      {std::string(48, ' '), ""},
      {"a    b", "a b"},
      {"tab\t\tkept", "tab\t\tkept"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(trim_brand_string(c.raw), c.trimmed) << c.raw;
}

// The text is 42 bytes long with its two leading blanks, so at 16 bytes a leaf it fills two leaves
// and 10 bytes of the third. The level 0x80000004 is the lowest that covers all three.
TEST(BrandString, ReadFromThreeLeaves) {
  fake_machine m;
  m.vendor(INTEL, 1, 0x80000004);
  m.brand("  Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz");
  m.install();
  EXPECT_EQ(read_brand_string(), "Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz");
}

// A terminal would obey these bytes: ESC [2J clears the screen and ESC ]0; sets the title. Each
// control byte, DEL and 0xFF becomes one question mark, while the printable rest of a sequence
// stays as text. The tab is replaced here although trim_brand_string keeps it, so the replacement
// is a separate part of read_brand_string.
TEST(BrandString, ControlBytesNeverReachTheTerminal) {
  fake_machine m;
  m.vendor(INTEL, 1, 0x80000004);
  m.brand("Intel\x1b[2J\x1b]0;owned\x07 Xeon\n\tCPU \x7f\xff");
  m.install();
  EXPECT_EQ(read_brand_string(), "Intel?[2J?]0;owned? Xeon??CPU ??");
}

// The vendor string is 12 bytes, which CPUID can hold in full, and the error message must replace
// its ESC just as the brand string does.
TEST(ProbeCpu, UnknownVendorStringIsShownPrintable) {
  fake_machine m;
  m.vendor("Bad\x1b[2JVendr", 1, 0);
  m.install();
  stream_capture cap;
  EXPECT_FALSE(probe_cpu().has_value());
  EXPECT_EQ(cap.err(), "[ERROR]: Unknown CPU vendor: Bad?[2JVendr\n");
}

// Level 0x80000003 covers two of the three brand leaves. The name must stay "Unknown" instead of
// showing the part that could be read.
TEST(BrandString, ExtendedLevelBelowFourIsUnknown) {
  verbose_scope verbose;
  fake_machine m;
  m.vendor(AMD, 1, 0x80000003);
  m.brand("AMD Ryzen");
  m.install();
  stream_capture cap;
  cpu_record cpu;
  cpu.max_ext_level = 0x80000003;
  probe_name(cpu);
  EXPECT_EQ(cpu.name, "Unknown");
  EXPECT_EQ(cap.err(),
            "[WARNING]: Can't read cpu name from cpuid (needed extended level is 0x80000004, max "
            "is 0x80000003)\n");
}

// The debug report's probe: the microarchitecture lookup, then leaf 0x16 of
// the starting processor, then the operating system's maximum of every
// processor, each with its diagnostics in that order; it binds nowhere,
// measures nothing and reads no cache or topology leaf.
TEST(ProbeForDebug, LookupAndFrequencyWithoutBinding) {
  verbose_scope verbose;
  fake_machine m(4);
  // Level 0xB makes leaves 4 and 0xB available, so leaving them unread is the probe's own choice.
  // It is also below 0x16, which sends the frequency lookup on to the operating system.
  m.vendor(INTEL, 0xB, 0x80000008);
  m.all(1, 0, {0x000806E8, 0, 0, 0});  // EM 8, M 14 knows steppings 9 to 12 only
  auto& p = m.install();
  stream_capture cap;
  const std::optional<cpu_record> cpu = probe_for_debug();
  ASSERT_TRUE(cpu.has_value());
  EXPECT_EQ(cpu->uarch.code, UA_UNKNOWN);
  EXPECT_EQ(cpu->frequency.max_mhz, -1);
  EXPECT_EQ(cap.err(),
            std::string("[ERROR]: Unknown microarchitecture detected: M=0x0000000E "
                        "EM=0x00000008 F=0x00000006 EF=0x00000000 S=0x00000008\n"
                        "Please, create a new issue with this error message and the output of "
                        "'wafertop --debug' on ") +
                build::ISSUE_URL +
                "\n"
                "[WARNING]: Can't read frequency information from cpuid (needed level is "
                "0x00000016, max is 0x0000000B)\n"
                "[WARNING]: Can't read max frequency from the operating system\n");
  EXPECT_EQ(cap.out(), "");
  EXPECT_EQ(p.bind_count(), 0u);
  EXPECT_EQ(p.measurement_count(), 0u);
  // One query for each of the four processors, made without binding to any of them.
  EXPECT_EQ(p.os_frequency_query_count(), 4u);
  for (const absent_query& q : p.absent_queries())
    EXPECT_TRUE(q.leaf != 4 && q.leaf != 0xB) << "leaf " << q.leaf << " read";
}

// With a maximum from leaf 0x16 the operating system is not asked.
TEST(ProbeForDebug, LeafMaximumAsksNoFile) {
  verbose_scope verbose;
  fake_machine m(2);
  m.vendor(AMD, 0x16, 0x80000008);
  m.all(1, 0, {0x00A20F10, 0, 0, 0});  // Zen 3
  // The second value, EBX, is the maximum in MHz, and it is the one that must end up in max_mhz.
  m.all(0x16, 0, {3700, 4800, 100, 0});
  auto& p = m.install();
  stream_capture cap;
  const std::optional<cpu_record> cpu = probe_for_debug();
  ASSERT_TRUE(cpu.has_value());
  EXPECT_EQ(cpu->frequency.max_mhz, 4800);
  EXPECT_EQ(cap.err(), "");
  EXPECT_EQ(p.bind_count(), 0u);
  EXPECT_EQ(p.os_frequency_query_count(), 0u);
}

// An unknown vendor stops it after its error, as it stops the report.
TEST(ProbeForDebug, UnknownVendorIsRefused) {
  fake_machine m;
  m.vendor("CentaurHauls", 0xD, 0x80000008);
  m.install();
  stream_capture cap;
  EXPECT_FALSE(probe_for_debug().has_value());
  EXPECT_EQ(cap.err(), "[ERROR]: Unknown CPU vendor: CentaurHauls\n");
}

}  // namespace
}  // namespace wafertop
