/*
 * Checks the printed debug report and raw CPUID dump against a simulated machine whose register
 * answers each test chooses. A test installs its machine, builds a processor record by hand, opens
 * a capture and then prints, so the captured text can be compared. The record supplies the levels,
 * the processor count and the hypervisor flag, while the machine supplies the register values,
 * which lets a test set the two at odds. The first dump tests compare or count text; the later
 * ones parse the rows back into leaf and subleaf pairs and compare which subleaves were walked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "arch/x86/debug_report.hpp"
#include "support/fake_machine.hpp"
#include "support/stream_capture.hpp"
#include "support/streams.hpp"

namespace wafertop {
namespace {

using test::fake_machine;
using test::verbose_scope;

// The double space in the name is deliberate: the expected texts contain it too, so the name must
// be printed unaltered. With logical_total at 1 a dump covers processor 0 alone unless the test
// raises it.
cpu_record record(cpu_vendor vendor, uint32_t max_std, uint32_t max_ext) {
  cpu_record cpu;
  cpu.vendor = vendor;
  cpu.name = "Test CPU  name";
  cpu.max_std_level = max_std;
  cpu.max_ext_level = max_ext;
  cpu.topology.logical_total = 1;
  return cpu;
}

TEST(DebugReport, IntelOnBareHardware) {
  fake_machine().all(1, 0, {0x000906EA, 0, 0, 0}).install();
  cpu_record cpu = record(VENDOR_INTEL, 0x16, 0x80000008);
  cpu.signature = 0x000906EA;
  stream_capture cap;
  print_debug_report(cpu);
  EXPECT_EQ(cap.out(),
            "Test CPU  name\n"
            "- Max standard level: 0x00000016\n"
            "- Max extended level: 0x80000008\n"
            "- CPUID dump: 0x000906EA\n");
}

// The hypervisor line depends on the record's present flag, while the topology extensions line
// stays for AMD and prints 0 or 1. The Intel report above has neither.
TEST(DebugReport, AmdUnderAHypervisor) {
  fake_machine().all(1, 0, {0x00A00F11, 0, 0, 0}).install();
  cpu_record cpu = record(VENDOR_AMD, 0x10, 0x80000023);
  cpu.signature = 0x00A00F11;
  cpu.hypervisor = {true, "KVM", 0};
  cpu.topology_extensions = true;
  stream_capture cap;
  print_debug_report(cpu);
  EXPECT_EQ(cap.out(),
            "Test CPU  name\n"
            "- Hypervisor: KVM\n"
            "- Max standard level: 0x00000010\n"
            "- Max extended level: 0x80000023\n"
            "- AMD topology extensions: 1\n"
            "- CPUID dump: 0x00A00F11\n");
  cpu.hypervisor = {};
  cpu.topology_extensions = false;
  stream_capture cap2;
  print_debug_report(cpu);
  EXPECT_EQ(cap2.out().find("Hypervisor"), std::string::npos);
  EXPECT_NE(cap2.out().find("- AMD topology extensions: 0\n"), std::string::npos);
}

// Rows of every leaf carry the leaf and subleaf in EAX/EBX so the order shows.
fake_machine numbered_machine(std::size_t processors) {
  // ECX carries the processor number, so a row read on the wrong processor shows up in the text.
  // Subleaves from 4 upwards are left unset and read as zeros, which is what ends the walks that
  // look for an invalid row.
  fake_machine m(processors);
  for (std::size_t cpu = 0; cpu < processors; ++cpu) {
    for (uint32_t leaf = 0; leaf <= 0x16; ++leaf)
      for (uint32_t sub = 0; sub < 4; ++sub)
        m.on(cpu, leaf, sub, {leaf, sub, static_cast<uint32_t>(cpu), 0xEDC});
    for (uint32_t leaf = 0x80000000; leaf <= 0x80000008; ++leaf)
      m.on(cpu, leaf, 0, {leaf, 0, static_cast<uint32_t>(cpu), 0xEDC});
  }
  return m;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
  // twice in "aaa". A needle that begins with a line break matches at the start of a line, but not
  // on the first line of the text.
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
    ++n;
  return n;
}

TEST(RawDump, FourIntelProcessors) {
  auto& p = numbered_machine(4).install();
  cpu_record cpu = record(VENDOR_INTEL, 0x16, 0x80000008);
  cpu.topology.logical_total = 4;
  stream_capture cap;
  EXPECT_TRUE(print_raw_dump(cpu));
  const std::string& out = cap.out();
  // rfind with position 0 can match only at the very start, so a result of 0 means that the output
  // begins with this text.
  EXPECT_EQ(out.rfind("Test CPU  name\n\n"
                      "  CPUID leaf sub   EAX        EBX        ECX        EDX       \n"
                      "--------------------------------------------------------------\n"
                      "CPU 0:\n"
                      "  0x00000000 0x00: 0x00000000 0x00000000 0x00000000 0x00000EDC\n"
                      "  0x00000001 0x00: 0x00000001 0x00000000 0x00000000 0x00000EDC\n",
                      0),
            0u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(count(out, "CPU " + std::to_string(i) + ":\n"), 1u);
  // Per processor: 16 leaves of one row, and the walks over registers that hold
  // the leaf in EAX: leaf 4 has 4 descriptors (type 4) before the absent subleaf
  // 4; leaf 7 names subleaf 7 its highest; leaf 0xB has no level type, so no
  // row; leaf 0xD has components 2 and 3 (EAX 0xD) and 34-36, 38-39, 41-43
  // (EDX 0xEDC); leaf 0x12 has sections up to the absent subleaf 4; leaf 0x14
  // names subleaf 0x14 its highest; 9 extended leaves.
  EXPECT_EQ(count(out, "\n  0x0000"), 4u * (16 + 4 + 8 + 0 + 12 + 4 + 4 + 21));
  // The nine leaves are 0x80000000 to 0x80000008, the last being the record's extended level.
  EXPECT_EQ(count(out, "\n  0x8000"), 4u * 9);
  // ECX 3 is the number of the last processor, so just one of the four blocks can hold this row.
  EXPECT_EQ(count(out, "  0x00000004 0x03: 0x00000004 0x00000003 0x00000003"), 1u);
  EXPECT_EQ(count(out, "  0x00000004 0x04:"), 0u);
  EXPECT_EQ(count(out, "  0x0000000B 0x00:"), 0u);
  EXPECT_EQ(count(out, "  0x0000000B 0x02:"), 0u);
  // Subleaf 7 was never set and reads as zeros, yet it is printed, because leaf 7 is walked up to
  // the number in EAX of subleaf 0 and not up to an empty row.
  EXPECT_EQ(count(out, "  0x00000007 0x07: 0x00000000 0x00000000 0x00000000 0x00000000"), 4u);
  // 0x2B is component 43, from bit 11 of EDX 0xEDC (32 + 11), the highest bit set there.
  EXPECT_EQ(count(out, "  0x0000000D 0x2B:"), 4u);
  EXPECT_EQ(count(out, "  0x00000014 0x14:"), 4u);
  // The dump binds to each processor in turn and does not go back, so the process ends up on the
  // last one.
  EXPECT_EQ(p.current_processor(), 3);
  EXPECT_EQ(cap.err(), "");
}

TEST(RawDump, NoSubleavesWithoutLevelsOrSmt) {
  fake_machine().vendor(test::AMD, 0xB, 0x80000000).install();
  cpu_record cpu = record(VENDOR_AMD, 0xB, 0x80000000);
  stream_capture cap;
  EXPECT_TRUE(print_raw_dump(cpu));
  // The two leading spaces tie the match to the leaf column, since register values follow a single
  // space.
  EXPECT_EQ(count(cap.out(), "  0x00000004 "), 0u);
  EXPECT_EQ(count(cap.out(), "  0x0000000B "), 0u);
  // Leaves 0 to 0xB but 4 and 0xB, one row each.
  EXPECT_EQ(count(cap.out(), "\n  0x0000"), 10u);
  EXPECT_EQ(count(cap.out(), "\n  0x8000"), 1u);
}

// The machine does answer 0x80000000 to 0x80000008, but the record's level bounds the dump, and 5
// lies below the first extended leaf.
TEST(RawDump, ExtendedLevelBelowTheRangeGivesNoExtendedRows) {
  numbered_machine(1).install();
  stream_capture cap;
  EXPECT_TRUE(print_raw_dump(record(VENDOR_INTEL, 1, 0x00000005)));
  EXPECT_EQ(count(cap.out(), "\n  0x8000"), 0u);
}

TEST(RawDump, BindingFailureCutsTheDumpShort) {
  fake_machine m = numbered_machine(4);
  m.options().refused_bindings = {2};
  m.install();
  cpu_record cpu = record(VENDOR_INTEL, 1, 0x80000000);
  cpu.topology.logical_total = 4;
  // Both streams go into one text, so the place of the error message after the rows of CPU 1 can
  // be checked. The tail also shows that no heading is printed for the refused processor.
  test::merged_capture both;
  EXPECT_FALSE(print_raw_dump(cpu));
  const std::string& text = both.text();
  const std::string tail =
      "CPU 1:\n"
      "  0x00000000 0x00: 0x00000000 0x00000000 0x00000001 0x00000EDC\n"
      "  0x00000001 0x00: 0x00000001 0x00000000 0x00000001 0x00000EDC\n"
      "  0x80000000 0x00: 0x80000000 0x00000000 0x00000001 0x00000EDC\n"
      "[ERROR]: Failed binding to CPU 2\n";
  // This must stop the test on failure: with a shorter text the unsigned subtraction below would
  // wrap and substr would throw.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(count(text, "CPU 0:\n"), 1u);
}

// The (leaf, subleaf) of every row of a dump, in the order printed.
std::vector<std::pair<uint32_t, uint32_t>> rows_of(const std::string& out) {
  std::vector<std::pair<uint32_t, uint32_t>> rows;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    unsigned leaf = 0, sub = 0;
    // Headings, the rule and blank lines convert fewer than two numbers and are skipped. The width
    // of two digits is enough for subleaves up to 63 (0x3F).
    if (std::sscanf(line.c_str(), "  0x%8X 0x%2X:", &leaf, &sub) == 2) rows.emplace_back(leaf, sub);
  }
  return rows;
}

// Keeps print order and duplicates, so comparing the result with a list also catches a row printed
// twice or out of turn.
std::vector<uint32_t> subleaves_in(const std::string& out, uint32_t leaf) {
  std::vector<uint32_t> subs;
  for (const auto& [l, s] : rows_of(out))
    if (l == leaf) subs.push_back(s);
  return subs;
}

// The last number is included. It must be below 0xFFFFFFFF, or the loop condition would hold
// forever.
std::vector<uint32_t> up_to(uint32_t last) {
  std::vector<uint32_t> subs;
  for (uint32_t s = 0; s <= last; ++s)
    subs.push_back(s);
  return subs;
}

// The rows are what the machine answers; dumped lists the subleaves expected for this one leaf,
// and other leaves are not compared.
struct subleaf_case {
  const char* what;
  uint32_t leaf;
  std::vector<cpuid_row> rows;
  std::vector<uint32_t> dumped;
};

// One processor with leaves 0 to 0x24 and 0x80000000 to 0x80000026; only the
// rows of the case hold anything.
TEST(RawDump, SubleavesOfEachLeaf) {
  // Some cases place a valid row behind a gap to show that a walk stops at the first invalid one.
  // For leaf 4, 0x183 has type 3 in bits 4-0 and level 4 in bits 7-5, so subleaf 4 is printed;
  // subleaf 5 reads as type 0 and ends the walk before subleaf 6. For leaf 0xD, EAX 0x207 gives
  // components 2 and 9, EDX 1 gives 32, and subleaf 1 adds 11 and 12 from ECX 0x1800 and 63 from
  // the top bit of EDX.
  const subleaf_case cases[] = {
      {"cache descriptors up to type 0, level 4 included",
       0x4,
       {{4, 0, {0x121, 0, 0, 0}},
        {4, 1, {0x122, 0, 0, 0}},
        {4, 2, {0x143, 0, 0, 0}},
        {4, 3, {0x163, 0, 0, 0}},
        {4, 4, {0x183, 0, 0, 0}},
        {4, 6, {0x121, 0, 0, 0}}},
       {0, 1, 2, 3, 4}},
      {"two cores without SMT",
       0xB,
       {{0xB, 0, {0, 1, 0x100, 0}}, {0xB, 1, {1, 2, 0x201, 0}}},
       {0, 1}},
      {"levels up to type 0",
       0x1F,
       {{0x1F, 0, {1, 2, 0x100, 0}},
        {0x1F, 1, {4, 8, 0x201, 0}},
        {0x1F, 2, {6, 16, 0x502, 0}},
        {0x1F, 4, {6, 16, 0x503, 0}}},
       {0, 1, 2}},
      {"AMD levels", 0x80000026, {{0x80000026, 0, {1, 2, 0x100, 0}}}, {0}},
      {"no level at all", 0xB, {{0xB, 0, {0, 1, 0, 0}}}, {}},
      {"AMD cache descriptors", 0x8000001D, {{0x8000001D, 0, {0x121, 0, 0, 0}}}, {0}},
      {"leaf 7 to EAX of subleaf 0", 0x7, {{7, 0, {2, 0, 0, 0}}}, {0, 1, 2}},
      {"leaf 7 without subleaves", 0x7, {}, {0}},
      {"leaf 7 claiming every subleaf", 0x7, {{7, 0, {0xFFFFFFFF, 0, 0, 0}}}, up_to(63)},
      {"leaf 7 naming subleaf 63", 0x7, {{7, 0, {63, 0, 0, 0}}}, up_to(63)},
      {"processor trace", 0x14, {{0x14, 0, {1, 0, 0, 0}}}, {0, 1}},
      {"address translation", 0x18, {{0x18, 0, {3, 0, 0, 0}}}, {0, 1, 2, 3}},
      {"AVX10", 0x24, {{0x24, 0, {1, 0, 0, 0}}}, {0, 1}},
      {"extended state components from both bitmaps",
       0xD,
       {{0xD, 0, {0x207, 0, 0, 1}}, {0xD, 1, {0xF, 0, 0x1800, 0x80000000}}},
       {0, 1, 2, 9, 11, 12, 32, 63}},
      {"resource allocation", 0x10, {}, {0, 1, 2, 3}},
      {"SGX sections up to an invalid one",
       0x12,
       {{0x12, 0, {1, 0, 0, 0}},
        {0x12, 2, {0x1, 0, 0, 0}},
        {0x12, 3, {0x1, 0, 0, 0}},
        {0x12, 5, {0x1, 0, 0, 0}}},
       {0, 1, 2, 3}},
      {"SGX without sections", 0x12, {}, {0, 1}},
      {"another leaf", 0x6, {{6, 0, {4, 0, 0, 0}}, {6, 1, {4, 0, 0, 0}}}, {0}},
  };
  for (const subleaf_case& c : cases) {
    // A new machine for each case keeps rows of the previous one out, and installing it also drops
    // the CPUID answers remembered so far.
    fake_machine m;
    m.vendor(test::INTEL, 0x24, 0x80000026);
    for (const cpuid_row& r : c.rows)
      m.all(r.leaf, r.subleaf, r.regs);
    m.install();
    stream_capture cap;
    EXPECT_TRUE(print_raw_dump(record(VENDOR_INTEL, 0x24, 0x80000026)));
    EXPECT_EQ(subleaves_in(cap.out(), c.leaf), c.dumped) << c.what;
  }
}

TEST(RawDump, EveryWalkStopsAfter64Subleaves) {
  // A hypervisor that ignores ECX answers every subleaf with a valid row.
  fake_machine m;
  m.vendor(test::INTEL, 0x1F, 0x80000000)
      .all(4, 0, {0x121, 0, 0, 0})
      .all(0xB, 0, {1, 2, 0x100, 0})
      .all(0x12, 0, {1, 0, 0, 0})
      .all(0x1F, 0, {1, 2, 0x100, 0});
  // Each subleaf now repeats the row of subleaf 0, whose type is valid, so these four walks never
  // meet their end marker and only the limit stops them.
  m.options().ignore_subleaf = true;
  m.install();
  verbose_scope verbose;
  stream_capture cap;
  EXPECT_TRUE(print_raw_dump(record(VENDOR_INTEL, 0x1F, 0x80000000)));
  for (const uint32_t leaf : {0x4u, 0xBu, 0x12u, 0x1Fu})
    EXPECT_EQ(subleaves_in(cap.out(), leaf), up_to(63)) << leaf;
  // One processor gives one warning per leaf, in leaf order. The exact match also means that the
  // other leaves in range reach no limit.
  EXPECT_EQ(cap.err(),
            "[WARNING]: Stopped reading cpuid leaf 0x00000004 after 64 subleaves\n"
            "[WARNING]: Stopped reading cpuid leaf 0x0000000B after 64 subleaves\n"
            "[WARNING]: Stopped reading cpuid leaf 0x00000012 after 64 subleaves\n"
            "[WARNING]: Stopped reading cpuid leaf 0x0000001F after 64 subleaves\n");
}

// The dump runs no probe: what the record holds of caches and topology does
// not add subleaves that the processor's own walks do not find.
TEST(RawDump, OnlyTheProcessorsOwnWalksChooseTheSubleaves) {
  fake_machine().vendor(test::AMD, 0xB, 0x8000001D).install();
  cpu_record cpu = record(VENDOR_AMD, 0xB, 0x8000001D);
  cpu.cach.level_count = 3;
  cpu.topology.smt_supported = 2;
  stream_capture cap;
  EXPECT_TRUE(print_raw_dump(cpu));
  EXPECT_EQ(subleaves_in(cap.out(), 0x4), std::vector<uint32_t>{});
  EXPECT_EQ(subleaves_in(cap.out(), 0xB), std::vector<uint32_t>{});
  EXPECT_EQ(subleaves_in(cap.out(), 0x8000001D), std::vector<uint32_t>{});
  // Leaf 1 is the control: it shows that the dump did print rows, so the empty lists above are not
  // due to missing output.
  EXPECT_EQ(subleaves_in(cap.out(), 0x1), std::vector<uint32_t>{0});
}

// Both leaves and warning are per processor; the test runs on two and doubles them.
struct hypervisor_case {
  bool present;
  uint32_t highest;  // CPUID.40000000H:EAX
  std::size_t leaves;
  const char* warning;
};

TEST(RawDump, HypervisorLeaves) {
  // A highest leaf of 0x40000001 gives two rows, and 0 still gives the first leaf. 0x400000FF is
  // exactly 256 leaves and so draws no warning, unlike 0xFFFFFFFF. In the last case the machine
  // answers the leaf, but the record reports no hypervisor, so nothing is printed.
  const hypervisor_case cases[] = {
      {true, 0x40000001, 2, ""},
      {true, 0x40000010, 17, ""},
      {true, 0, 1, ""},  // older KVM leaves EAX 0
      {true, 0x400000FF, 256, ""},
      {true, 0xFFFFFFFF, 256,
       "[WARNING]: Raw dump limited to 256 leaves from 0x40000000 (max is 0xFFFFFFFF)\n"},
      {false, 0x40000001, 0, ""},
  };
  for (const hypervisor_case& c : cases) {
    fake_machine m(2);
    m.vendor(test::AMD, 1, 0x80000000)
        .all(0x40000000, 0, {c.highest, 0x4B4D564B, 0x564B4D56, 0x4D});
    m.install();
    cpu_record cpu = record(VENDOR_AMD, 1, 0x80000000);
    cpu.topology.logical_total = 2;
    if (c.present) cpu.hypervisor = {true, "KVM", 0};
    verbose_scope verbose;
    stream_capture cap;
    EXPECT_TRUE(print_raw_dump(cpu));
    // Both processors answer alike, so the first half of the rows is the block of CPU 0. The order
    // is checked on that half alone, because CPU 1 starts again at leaf 0.
    const auto rows = rows_of(cap.out());
    std::size_t hypervisor_rows = 0;
    for (const auto& [leaf, sub] : rows)
      if (leaf >= 0x40000000 && leaf < 0x80000000) ++hypervisor_rows;
    EXPECT_EQ(hypervisor_rows, 2 * c.leaves) << c.highest;
    // Between the standard and the extended leaves, in increasing order.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.begin() + static_cast<long>(rows.size() / 2)));
    std::string warnings;
    for (int cpu_block = 0; cpu_block < 2; ++cpu_block)
      warnings += c.warning;
    EXPECT_EQ(cap.err(), warnings) << c.highest;
  }
}

// A plain 32-bit loop up to 0xFFFFFFFF would never end, so the dump has to cap the levels itself.
TEST(RawDump, HostileLevelsAreBounded) {
  fake_machine().install();
  cpu_record cpu = record(VENDOR_INTEL, 0xFFFFFFFF, 0xFFFFFFFF);
  stream_capture cap;
  EXPECT_TRUE(print_raw_dump(cpu));
  // A row takes 63 characters with its line break, so this allows roughly 1040 rows.
  EXPECT_LT(cap.out().size(), 64u * 1024);
}

}  // namespace
}  // namespace wafertop
