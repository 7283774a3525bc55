#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arch/riscv64/riscv_isa.hpp"

namespace wafertop {
namespace {

std::vector<riscv_processor> with_isa_lines(const std::vector<std::string>& lines) {
  std::vector<riscv_processor> processors(lines.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    processors[n].cpu_id = n;
    if (!lines[n].empty()) processors[n].isa = lines[n];
  }
  return processors;
}

TEST(RiscvIsa, TheLineIsItsLettersInCanonicalOrderWithGAndB) {
  const struct {
    std::vector<std::string> lines;
    std::optional<std::string> text;  // with V where the lines have it
    std::vector<std::string> multi;
  } cases[] = {
      {{"rv64imafdc_zicntr_zicsr_zifencei_zihpm_zba_zbb"},
       "RV64GC",
       {"zicntr", "zicsr", "zifencei", "zihpm", "zba", "zbb"}},  // no Zbs: no B
      {{"rv64imafdcv_zicbom_zba_zbb_zbc_zbs_zve32x"},
       "RV64GCBV",
       {"zicbom", "zba", "zbb", "zbc", "zbs", "zve32x"}},
      {{"rv64gc"}, "RV64GC", {}},
      {{"rv64imac"}, "RV64IMAC", {}},
      {{"rv64imafdcsu"}, "RV64GC", {}},  // an old kernel's privilege modes are not shown
      {{"rv64imafdch_zicsr_zifencei"}, "RV64GCH", {"zicsr", "zifencei"}},
      {{"rv64imafdc_zba_zbb_zbs_v_zba"}, "RV64GCBV", {"zba", "zbb", "zbs"}},  // a letter after '_'
      {{"rv64ima__zba_"}, "RV64IMA", {"zba"}},
      // Every processor's: the letters all have, the first line's order.
      {{"rv64imafdcv_zbs_zba_zbb_zkt", "rv64imafdc_zbb_zba_zbs"}, "RV64GCB", {"zbs", "zba", "zbb"}},
      {{"rv64imafdc_zba", "", "rv64imafdc_zba"}, "RV64GC", {"zba"}},  // one without a line
      {{"RV64IMAFDC", "rv64imafd"}, "RV64G", {}},  // the unusable line is not read
      {{"rv32imac_zba"}, std::nullopt, {}},
      {{"rv64imafdc_zba\n"}, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    const riscv_common_isa isa = riscv_common_extensions(with_isa_lines(c.lines), std::nullopt);
    EXPECT_EQ(riscv_isa_text(isa, (isa.letters & riscv_letter('v')) != 0), c.text);
    EXPECT_EQ(isa.multi, c.multi);
  }
}

TEST(RiscvIsa, HwprobeThenHwcapWhereNoIsaLineIsUsable) {
  std::vector<riscv_processor> probed = with_isa_lines({"", ""});
  for (riscv_processor& p : probed) {
    riscv_hwprobe_values v{};
    v[HWPROBE_BASE_BEHAVIOR] = 1;
    v[HWPROBE_IMA_EXT_0] = 0x3F;  // FD, C, V, Zba, Zbb, Zbs
    p.hwprobe = v;
  }
  riscv_common_isa isa = riscv_common_extensions(probed, 0x112D);
  EXPECT_EQ(isa.source, riscv_isa_source::hwprobe);
  EXPECT_EQ(riscv_isa_text(isa, true), "RV64GCBV");
  EXPECT_EQ(riscv_isa_text(isa, false), "RV64GCB");  // T-Head's older vector: no V
  EXPECT_TRUE(isa.multi.empty());                    // names come from /proc/cpuinfo alone

  // The AND over the processors: one without C.
  (*probed[1].hwprobe)[HWPROBE_IMA_EXT_0] = 0x1;
  EXPECT_EQ(riscv_isa_text(riscv_common_extensions(probed, 0x112D), false), "RV64G");

  // One processor without an answer, or an all-ones one: AT_HWCAP.
  for (const std::optional<uint64_t> ext :
       {std::optional<uint64_t>{}, std::optional{~uint64_t{0}}}) {
    (*probed[1].hwprobe)[HWPROBE_IMA_EXT_0] = ext;
    isa = riscv_common_extensions(probed, 0x20112D);
    EXPECT_EQ(isa.source, riscv_isa_source::hwcap);
    EXPECT_EQ(riscv_isa_text(isa, true), "RV64GCV");
  }

  // Nothing from anywhere: no ISA line (a zero AT_HWCAP is no answer).
  EXPECT_EQ(riscv_isa_text(riscv_common_extensions(with_isa_lines({""}), 0), true), std::nullopt);
  EXPECT_EQ(riscv_isa_text(riscv_common_extensions({}, std::nullopt), true), std::nullopt);
  // AT_HWCAP bits beyond the letters are not letters.
  EXPECT_EQ(riscv_isa_text(riscv_common_extensions({}, 0xFFFFFFFF00001101), false), "RV64IMA");
}

}  // namespace
}  // namespace wafertop
