#include <gtest/gtest.h>

#include <string>

#include "cli/output.hpp"
#include "probe/debug_report.hpp"
#include "support/fake_machine.hpp"
#include "support/streams.hpp"

namespace wafertop {
namespace {

using test::fake_machine;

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
  stream_capture cap;
  print_debug_report(record(VENDOR_INTEL, 0x16, 0x80000008));
  EXPECT_EQ(cap.out(),
            "Test CPU  name\n"
            "- Max standard level: 0x00000016\n"
            "- Max extended level: 0x80000008\n"
            "- CPUID dump: 0x000906EA\n");
}

TEST(DebugReport, AmdUnderAHypervisor) {
  fake_machine().all(1, 0, {0x00A00F11, 0, 0, 0}).install();
  cpu_record cpu = record(VENDOR_AMD, 0x10, 0x80000023);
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
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
    ++n;
  return n;
}

TEST(RawDump, FourIntelProcessors) {
  auto& p = numbered_machine(4).install();
  cpu_record cpu = record(VENDOR_INTEL, 0x16, 0x80000008);
  cpu.topology.logical_total = 4;
  cpu.cach.level_count = 4;
  cpu.topology.smt_supported = 2;
  stream_capture cap;
  EXPECT_TRUE(print_raw_dump(cpu));
  const std::string& out = cap.out();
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
  // Per processor: 21 leaves of one row, 4 of leaf 4, 2 of leaf 0xB, 9 extended.
  EXPECT_EQ(count(out, "\n  0x0000"), 4u * 27);
  EXPECT_EQ(count(out, "\n  0x8000"), 4u * 9);
  EXPECT_EQ(count(out, "  0x00000004 0x03: 0x00000004 0x00000003 0x00000003"), 1u);
  EXPECT_EQ(count(out, "  0x0000000B 0x01:"), 4u);
  EXPECT_EQ(count(out, "  0x0000000B 0x02:"), 0u);
  EXPECT_EQ(p.current_processor(), 3);
  EXPECT_EQ(cap.err(), "");
}

TEST(RawDump, NoSubleavesWithoutLevelsOrSmt) {
  numbered_machine(1).install();
  cpu_record cpu = record(VENDOR_AMD, 0xB, 0x80000000);
  stream_capture cap;
  EXPECT_TRUE(print_raw_dump(cpu));
  EXPECT_EQ(count(cap.out(), "  0x00000004 "), 0u);
  EXPECT_EQ(count(cap.out(), "  0x0000000B "), 0u);
  EXPECT_EQ(count(cap.out(), "\n  0x0000"), 10u);
  EXPECT_EQ(count(cap.out(), "\n  0x8000"), 1u);
}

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
  test::merged_capture both;
  EXPECT_FALSE(print_raw_dump(cpu));
  const std::string& text = both.text();
  const std::string tail =
      "CPU 1:\n"
      "  0x00000000 0x00: 0x00000000 0x00000000 0x00000001 0x00000EDC\n"
      "  0x00000001 0x00: 0x00000001 0x00000000 0x00000001 0x00000EDC\n"
      "  0x80000000 0x00: 0x80000000 0x00000000 0x00000001 0x00000EDC\n"
      "[ERROR]: Failed binding to CPU 2\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(count(text, "CPU 0:\n"), 1u);
}

TEST(RawDump, HostileLevelsAreBounded) {
  fake_machine().install();
  cpu_record cpu = record(VENDOR_INTEL, 0xFFFFFFFF, 0xFFFFFFFF);
  cpu.cach.level_count = 1000;
  cpu.topology.smt_supported = 0xFFFF;
  stream_capture cap;
  EXPECT_TRUE(print_raw_dump(cpu));
  EXPECT_LT(cap.out().size(), 64u * 1024);
}

}  // namespace
}  // namespace wafertop
