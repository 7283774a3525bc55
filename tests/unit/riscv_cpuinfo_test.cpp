/*
 * Checks how processors are read from the text of /proc/cpuinfo and how a chip or core design is
 * found from device-tree "compatible" properties. parse_riscv_cpuinfo gives one entry per usable
 * block and leaves a field empty when its line is absent or unreadable. riscv_chip_of and
 * riscv_node_uarch take the raw property, a run of NUL-separated names, and give no answer when
 * any of it is malformed. The inputs are literals, so no RISC-V machine is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arch/riscv64/riscv_cpuinfo.hpp"
#include "arch/riscv64/riscv_device_tree.hpp"

namespace wafertop {
namespace {

// Two blocks as mainline prints them (the VisionFive 2's first two, whose
// processor and hart numbers differ), and one of a SpacemiT vendor kernel.
constexpr std::string_view MAINLINE =
    "processor\t: 0\nhart\t\t: 3\nisa\t\t: rv64imafdc_zicntr_zicsr_zifencei_zihpm_zba_zbb\n"
    "mmu\t\t: sv39\nuarch\t\t: sifive,u74-mc\nmvendorid\t: 0x489\n"
    "marchid\t\t: 0x8000000000000007\nmimpid\t\t: 0x4210427\n"
    "hart isa\t: rv64imafdc_zicntr_zicsr_zifencei_zihpm_zba_zbb\n\n"
    "processor\t: 1\nhart\t\t: 1\nisa\t\t: rv64imafdc_zicntr_zicsr_zifencei_zihpm_zba_zbb\n"
    "mmu\t\t: sv39\nuarch\t\t: sifive,u74-mc\nmvendorid\t: 0x489\n"
    "marchid\t\t: 0x8000000000000007\nmimpid\t\t: 0x4210427\n"
    "hart isa\t: rv64imafdc_zicntr_zicsr_zifencei_zihpm_zba_zbb\n\n";
// It has neither a uarch nor a "hart isa" line, so it exercises the fields that may stay empty.
constexpr std::string_view VENDOR =
    "processor\t: 5\nhart\t\t: 5\nmodel name\t: Spacemit(R) X60\nisa\t\t: rv64imafdcv_zba\n"
    "mmu\t\t: sv39\nmvendorid\t: 0x710\nmarchid\t\t: 0x8000000058000001\n"
    "mimpid\t\t: 0x1000000049772200\n\n";

TEST(RiscvCpuinfo, EachBlockIsAProcessor) {
  const std::vector<riscv_processor> p = parse_riscv_cpuinfo(MAINLINE);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].cpu_id, 0u);
  EXPECT_EQ(p[0].hart, 3u);
  EXPECT_EQ(p[1].cpu_id, 1u);
  EXPECT_EQ(p[1].hart, 1u);
  EXPECT_EQ(p[0].isa, "rv64imafdc_zicntr_zicsr_zifencei_zihpm_zba_zbb");
  // "isa" and "hart isa" are separate keys that fill separate fields, so a key has to be matched
  // whole and not by its ending.
  EXPECT_EQ(p[0].hart_isa, p[0].isa);
  EXPECT_EQ(p[0].uarch, "sifive,u74-mc");
  EXPECT_EQ(p[0].mvendorid, 0x489u);
  // The top bit is set, so the value fits only an unsigned 64-bit number.
  EXPECT_EQ(p[0].marchid, 0x8000000000000007u);
  EXPECT_EQ(p[0].mimpid, 0x4210427u);
  // Nothing in the text gives hwprobe values, and the field says so by being empty instead of
  // holding zeros.
  EXPECT_EQ(p[0].hwprobe, std::nullopt);

  const std::vector<riscv_processor> v = parse_riscv_cpuinfo(VENDOR);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].cpu_id, 5u);
  EXPECT_EQ(v[0].uarch, std::nullopt);  // "model name" is not used
  EXPECT_EQ(v[0].hart_isa, std::nullopt);
  EXPECT_EQ(v[0].mimpid, 0x1000000049772200u);
}

// The isa line decides: a block with a hart and an mvendorid but no isa is dropped too, so the
// file of another architecture yields an empty list instead of processors without an instruction
// set.
TEST(RiscvCpuinfo, AFileWithoutIsaLinesIsNoRiscvOne) {
  // The emulator shows this x86 host's file.
  EXPECT_TRUE(parse_riscv_cpuinfo("processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 25\n"
                                  "model\t\t: 1\nflags\t\t: fpu vme de pse\n\n")
                  .empty());
  EXPECT_TRUE(parse_riscv_cpuinfo("").empty());
  EXPECT_TRUE(parse_riscv_cpuinfo("processor\t: 0\nhart\t\t: 0\nmvendorid\t: 0x0\n\n").empty());
  // An isa line before any processor line belongs to none.
  EXPECT_TRUE(parse_riscv_cpuinfo("isa\t\t: rv64imafdc\n").empty());
}

TEST(RiscvCpuinfo, HostileLinesAreLeftOut) {
  const std::vector<riscv_processor> p = parse_riscv_cpuinfo(
      "processor\t: 0\nisa\t\t: rv64gc\nmvendorid\t: 0x10000000000000000\nmarchid\t\t: -1\n"
      "mimpid\t\t: 0x\nhart\t\t: 3x\n"
      "processor\t: 0\nisa\t\t: rv64imafdcv\n"       // a second block of processor 0
      "processor\t: 99999999999\nisa\t\t: rv64gc\n"  // beyond any machine
      "processor\t: seven\nisa\t\t: rv64gc\n"        // no number
      "processor\t: 2\r\nisa\t\t: rv64gc\r\nmvendorid : 0X5B7\r\n"
      "no colon here\n:\nmarchid\t\t:\n");
  // Five processor lines leave two entries, 0 and 2. The repeated block of processor 0 is dropped
  // whole, so its longer isa does not replace the first one.
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].isa, "rv64gc");
  // The value is 2 to the power 64, one more than 64 bits hold. It is left empty, neither wrapped
  // to 0 nor clamped.
  EXPECT_EQ(p[0].mvendorid, std::nullopt);
  EXPECT_EQ(p[0].marchid, std::nullopt);
  EXPECT_EQ(p[0].mimpid, std::nullopt);
  // The whole value must be a number: "3x" is not read as 3.
  EXPECT_EQ(p[0].hart, std::nullopt);
  // This block also has CRLF ends, a blank instead of tabs before a colon and an upper-case 0X
  // prefix, and all of them are accepted.
  EXPECT_EQ(p[1].cpu_id, 2u);
  EXPECT_EQ(p[1].isa, "rv64gc");
  EXPECT_EQ(p[1].mvendorid, 0x5B7u);
  EXPECT_EQ(p[1].marchid, std::nullopt);
}

TEST(RiscvDeviceTree, TheChipIsTheLastEntryTheTableHas) {
  using namespace std::string_view_literals;
  // The property is a string_view made with the sv suffix, which keeps the embedded NULs; a plain
  // C string would end at the first entry.
  const struct {
    std::string_view property;
    const char* chip;  // nullptr: none
  } cases[] = {
      {"starfive,visionfive-2-v1.3b\0starfive,jh7110\0"sv, "StarFive JH7110"},
      {"bananapi,bpi-f3\0spacemit,k1\0"sv, "SpacemiT K1"},
      {"bananapi,bpi-f3\0spacemit,k1"sv, "SpacemiT K1"},             // no final NUL
      {"sipeed,lichee-pi-4a\0thead,th1520\0\n"sv, "T-Head TH1520"},  // as a dump replays it
      {"milkv,pioneer\0sophgo,sg2042\0"sv, "Sophgo SG2042"},
      {"sophgo,sg2042\0vendor,unknown-soc\0"sv, "Sophgo SG2042"},
      {"xunlong,orangepi-rv2\0ky,x1\0"sv, nullptr},  // an X60 board, not a K1
      {"spacemit,k1"sv, "SpacemiT K1"},
      {""sv, nullptr},
      {"\0\0"sv, nullptr},
      {"bananapi,bpi-f3\0\0spacemit,k1\0"sv, nullptr},  // an empty entry
      {"bananapi bpi-f3\0spacemit,k1\0"sv, nullptr},    // a blank
      {"bananapi,bpi-f3\x01\0spacemit,k1\0"sv, nullptr},
  };
  for (const auto& c : cases) {
    // The search prefers later entries but skips unknown ones: "vendor,unknown-soc" at the end
    // falls back to "sophgo,sg2042". A malformed entry is different and voids the property, even
    // with "spacemit,k1" after it.
    const riscv_chip_row* chip = riscv_chip_of(c.property);
    if (c.chip == nullptr) {
      EXPECT_EQ(chip, nullptr) << c.property;
    } else {
      // Must be an ASSERT, because the next line dereferences the pointer.
      ASSERT_NE(chip, nullptr) << c.property;
      EXPECT_EQ(chip->name, c.chip);
    }
  }
  EXPECT_EQ(riscv_chip_of(std::nullopt), nullptr);
  std::string huge(DT_COMPATIBLE_MAX, 'a');
  huge += ",spacemit,k1";
  EXPECT_EQ(riscv_chip_of(huge), nullptr);
}

TEST(RiscvDeviceTree, ACpuNodesFirstCompatibleIsItsUarch) {
  using namespace std::string_view_literals;
  EXPECT_EQ(riscv_node_uarch("thead,c920\0riscv\0"sv), "thead,c920");
  EXPECT_EQ(riscv_node_uarch("riscv\0"sv), std::nullopt);
  EXPECT_EQ(riscv_node_uarch(""sv), std::nullopt);
  // The bad byte is in the second entry, yet the good first one is refused as well: the property
  // is judged as a whole before an entry is chosen.
  EXPECT_EQ(riscv_node_uarch("sifive,u74-mc\0\xFF\0"sv), std::nullopt);
}

}  // namespace
}  // namespace wafertop
