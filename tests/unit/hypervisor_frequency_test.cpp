/*
 * Checks how a hypervisor is recognised from the signature in CPUID leaf 0x40000000, and how base
 * and maximum frequency are read from leaf 0x16. Each test fills the registers of a fake machine
 * and installs it before calling the probe, which then reads those registers. The tests judge the
 * returned record, the exact warnings captured, and in two cases the number of CPUID executions.
 */
#include <gtest/gtest.h>

#include <string>

#include "arch/x86/frequency.hpp"
#include "arch/x86/hypervisor.hpp"
#include "cli/diagnostics.hpp"
#include "support/fake_machine.hpp"
#include "support/stream_capture.hpp"
#include "support/streams.hpp"

namespace wafertop {
namespace {

using test::fake_machine;
using test::pack4;

using test::verbose_scope;

// Leaf 0x40000000 with the 12 signature bytes in EBX, ECX, EDX.
fake_machine hypervisor_machine(const std::string& signature12) {
  fake_machine m;
  // The signature is cut at offsets 0, 4 and 8: "VMwareVMware" becomes "VMwa", "reVM" and "ware".
  // EAX names the highest hypervisor leaf.
  m.all(0x40000000, 0,
        {0x40000001, pack4(signature12, 0), pack4(signature12, 4), pack4(signature12, 8)});
  return m;
}

// Signatures padded with NULs need the explicit length of 12; a plain literal would end at the
// first NUL and give a string of only nine or ten bytes.
TEST(Hypervisor, SignatureTable) {
  struct {
    std::string signature;
    const char* name;
    int32_t vendor;
  } cases[] = {
      {std::string("KVMKVMKVM\0\0\0", 12), "KVM", HYPERVISOR_KVM},
      {"TCGTCGTCGTCG", "QEMU", HYPERVISOR_QEMU},
      {"Microsoft Hv", "Microsoft Hyper-V", HYPERVISOR_HYPERV},
      {"VMwareVMware", "VMware", HYPERVISOR_VMWARE},
      {"XenVMMXenVMM", "Xen", HYPERVISOR_XEN},
      {std::string("lrpepyh vr\0\0", 12), "Parallels", HYPERVISOR_PARALLELS},
      {"KVMKVMKVMKVM", "Unknown", HYPERVISOR_UNKNOWN},  // the nine characters must end there
      {"lrpepyh  vr ", "Unknown", HYPERVISOR_UNKNOWN},
  };
  for (const auto& c : cases) {
    hypervisor_machine(c.signature).install();
    stream_capture cap;
    const hypervisor_record hv = probe_hypervisor(true);
    EXPECT_TRUE(hv.present);
    EXPECT_STREQ(hv.name, c.name) << c.signature;
    EXPECT_EQ(hv.vendor, c.vendor) << c.signature;
  }
}

TEST(Hypervisor, UnknownSignatureWarns) {
  verbose_scope verbose;
  hypervisor_machine("BadSignature").install();
  stream_capture cap;
  EXPECT_STREQ(probe_hypervisor(true).name, "Unknown");
  EXPECT_EQ(cap.err(), "[WARNING]: Unknown hypervisor vendor: BadSignature\n");
}

// Escape and tab each come out as one question mark, so the signature can't send control sequences
// to a terminal; the printable "[2J" stays.
TEST(Hypervisor, UnknownSignatureIsShownPrintable) {
  verbose_scope verbose;
  hypervisor_machine("Bad\x1b[2J\tHype").install();
  stream_capture cap;
  EXPECT_STREQ(probe_hypervisor(true).name, "Unknown");
  EXPECT_EQ(cap.err(), "[WARNING]: Unknown hypervisor vendor: Bad?[2J?Hype\n");
}

TEST(Hypervisor, EmptySignatureIsUnknown) {
  verbose_scope verbose;
  fake_machine().install();  // bit set but leaf 0x40000000 all zeros
  stream_capture cap;
  const hypervisor_record hv = probe_hypervisor(true);
  EXPECT_STREQ(hv.name, "Unknown");
  EXPECT_EQ(cap.err(), "[WARNING]: Unknown hypervisor vendor: \n");
}

// A known signature is installed, so the absent result comes from the false argument alone, and
// the zero count shows that leaf 0x40000000 isn't even tried.
TEST(Hypervisor, BitClearReadsNothing) {
  auto& p = hypervisor_machine("VMwareVMware").install();
  const hypervisor_record hv = probe_hypervisor(false);
  EXPECT_FALSE(hv.present);
  EXPECT_EQ(p.cpuid_count(), 0u);
}

TEST(Frequency, LevelBelow16IsUnknown) {
  verbose_scope verbose;
  // The row holds usable values, so -1 can only come from the level check against max_std_level,
  // which the test sets by hand.
  auto& p = fake_machine().all(0x16, 0, {3600, 5100, 0, 0}).install();
  stream_capture cap;
  cpu_record cpu;
  cpu.max_std_level = 0x15;
  const frequency_record f = probe_frequency(cpu);
  EXPECT_EQ(f.base_mhz, -1);
  EXPECT_EQ(f.max_mhz, -1);
  EXPECT_EQ(p.cpuid_count(), 0u);
  EXPECT_EQ(cap.err(),
            "[WARNING]: Can't read frequency information from cpuid (needed level is 0x00000016, "
            "max is 0x00000015)\n");
}

TEST(Frequency, ZerosBecomeUnknownBaseFirst) {
  verbose_scope verbose;
  fake_machine().install();
  stream_capture cap;
  cpu_record cpu;
  cpu.max_std_level = 0x16;
  const frequency_record f = probe_frequency(cpu);
  EXPECT_EQ(f.base_mhz, -1);
  EXPECT_EQ(f.max_mhz, -1);
  EXPECT_EQ(cap.err(),
            "[WARNING]: Read base CPU frequency from CPUID and got 0 MHz\n"
            "[WARNING]: Read max CPU frequency from CPUID and got 0 MHz\n");
}

TEST(Frequency, ReadsBaseAndMax) {
  // EAX is the base and EBX the maximum, in MHz: 0x0E10 is 3600 and 0x13EC is 5100.
  fake_machine().all(0x16, 0, {0x00000E10, 0x000013EC, 0, 0}).install();
  cpu_record cpu;
  cpu.max_std_level = 0x16;
  const frequency_record f = probe_frequency(cpu);
  EXPECT_EQ(f.base_mhz, 3600);
  EXPECT_EQ(f.max_mhz, 5100);
}

}  // namespace
}  // namespace wafertop
