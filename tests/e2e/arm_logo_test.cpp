#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/arm_machine.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

// The makers' logos of AArch64 machines: which one a machine draws, and each
// in both sizes and both styles, beside the fields and above them.
namespace wafertop::test {
namespace {

// The drawing of a report laid out at 40 columns, where every logo stands
// above the fields: the lines before the Name's.
std::string logo_of_dump(const std::string& dump) {
  const process_result r = replay({"--columns=40", dump, "--logo-short", "--style", "legacy"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string art;
  for (const std::string& line : lines_of(r.out)) {
    if (line.starts_with("Name:")) return art;
    art += line + "\n";
  }
  ADD_FAILURE() << "no Name line in\n" << r.out;
  return art;
}

std::string logo_of(const arm_machine& m) {
  const dump_file dump(m.text());
  return logo_of_dump(dump.path());
}

std::string own_dump(const char* name) {
  return test_data(std::string("aarch64/") + name);
}

arm_machine machine(uint32_t midr, std::vector<std::string> system) {
  arm_machine m = uniform_arm_machine(4, midr, 2000000);
  m.system = std::move(system);
  return m;
}

std::string hardware(const std::string& escaped) {
  return "  file /proc/cpuinfo: processor\\t: 0\\n\\nHardware\\t: " + escaped + "\\n";
}

// A chip of the table draws its maker's logo (the first word of its name);
// any other name the maker of the largest core by its MIDR implementer; every
// other maker the "arm" lettering.
TEST(ArmLogo, ChosenByTheChipElseTheLargestCore) {
  const std::string apple = logo_of_dump(own_dump("apple-m1-macbook-air.dump"));
  const std::string samsung = logo_of_dump(own_dump("samsung-galaxy-s7-exynos-8890.dump"));
  const std::string mediatek = logo_of_dump(own_dump("mediatek-mt8195-chromebook.dump"));
  const std::string qualcomm = logo_of_dump(own_dump("snapdragon-x-elite-laptop.dump"));
  const std::string nvidia = logo_of_dump(own_dump("nvidia-jetson-orin-nano.dump"));
  const std::string arm = logo_of_dump(own_dump("raspberry-pi-5.dump"));
  const std::vector<std::string> all = {apple, samsung, mediatek, qualcomm, nvidia, arm};
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j)
      EXPECT_NE(all[i], all[j]) << i << " " << j;

  constexpr uint32_t CORTEX_A76 = 0x414FD0B1;
  const std::string smbios = "  smbios processor version: Made Up Server 9";
  const struct {
    const char* what;
    arm_machine machine;
    const std::string& logo;
  } cases[] = {
      {"a guest on a Mac", machine(0x610F0000, {}), apple},
      {"the chip of Apple's core", machine(0x610F0290, {}), apple},
      {"Samsung's core without a chip", machine(0x531F0040, {}), samsung},
      {"NVIDIA's core without a chip", machine(0x4E0F0040, {}), nvidia},
      {"an SMBIOS name on Qualcomm's cores", machine(0x511F0011, {smbios}), qualcomm},
      {"an SMBIOS name on ARM's cores", machine(0x410FD4F0, {smbios}), arm},
      {"an unlisted Qualcomm part on ARM's cores",
       machine(CORTEX_A76, {hardware("Qualcomm Technologies, Inc SM9999")}), arm},
      {"an unlisted Qualcomm part on Qualcomm's cores",
       machine(0x517F803C, {hardware("Qualcomm Technologies, Inc SM9999")}), qualcomm},
      {"a listed Qualcomm chip on ARM's cores",
       machine(CORTEX_A76, {hardware("Qualcomm Technologies, Inc KONA")}), qualcomm},
      {"a MediaTek chip by its Hardware line", machine(CORTEX_A76, {hardware("MT6797T")}),
       mediatek},
      {"Google's chip through Samsung's driver",
       machine(CORTEX_A76, {"  file /sys/devices/soc0/family: Samsung Exynos",
                            "  file /sys/devices/soc0/soc_id: GS101"}),
       arm},
      {"HiSilicon's chip", machine(CORTEX_A76, {hardware("Hisilicon Kirin970")}), arm},
      {"Rockchip's chip",
       machine(CORTEX_A76, {"  file /proc/device-tree/compatible: rockchip,rk3588\\0"}), arm},
      {"no chip, ARM's core", machine(CORTEX_A76, {}), arm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(logo_of(c.machine), c.logo);
  }

  // The GB10's SMCCC identity is MediaTek's: its chip's maker draws.
  const std::string gb10 = aarch64_fixture("aarch64-nvidia-gb10.dump");
  if (!gb10.empty()) {
    EXPECT_EQ(logo_of_dump(gb10), nvidia);
  }
  const std::string kunpeng = aarch64_fixture("aarch64-kunpeng-920-2s.dump");
  if (!kunpeng.empty()) {
    EXPECT_EQ(logo_of_dump(kunpeng), arm);
  }
}

bool updating() {
  const char* update = std::getenv("WAFERTOP_UPDATE_EXPECTED");
  return update != nullptr && std::string(update) == "1";
}

// Every variant of a dump's report under a header line naming it.
std::string every_variant(const std::string& dump) {
  std::string text;
  for (const char* columns : {"80", "60", "40"})
    for (const char* style : {"legacy", "fancy"})
      for (const char* size : {"--logo-short", "--logo-long"}) {
        std::vector<std::string> args{std::string("--columns=") + columns};
        if (std::string(style) == "fancy") args.push_back("--vt");
        args.insert(args.end(), {dump, size, "--style", style});
        const process_result r = replay(args, {"TERM=xterm-256color"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        text += "=== wafertop-replay";
        for (std::size_t i = 0; i < args.size(); ++i) {
          text += ' ';
          text += i + 4 == args.size() ? std::string("DUMP") : args[i];
        }
        text += "\n" + r.out;
      }
  return text;
}

// Each maker's logo in both sizes and both styles, beside the fields at 80
// columns and above them at 60 and 40, kept per dump as
// tests/data/expected/aarch64-logos/<dump>.txt (checked by eye;
// WAFERTOP_UPDATE_EXPECTED=1 writes them anew). The machines that keep the
// "arm" lettering are those of ArmWholeReport's files, unchanged.
TEST(ArmLogo, EveryMakerInEverySizeStyleAndWidth) {
  std::vector<std::string> dumps = {
      own_dump("apple-m1-macbook-air.dump"),       own_dump("samsung-galaxy-s7-exynos-8890.dump"),
      own_dump("mediatek-mt8195-chromebook.dump"), own_dump("snapdragon-x-elite-laptop.dump"),
      own_dump("nvidia-jetson-orin-nano.dump"),
  };
  const std::string gb10 = aarch64_fixture("aarch64-nvidia-gb10.dump");
  if (!gb10.empty()) dumps.push_back(gb10);
  for (const std::string& dump : dumps) {
    SCOPED_TRACE(dump);
    const std::string expected =
        test_data("expected/aarch64-logos/" + std::filesystem::path(dump).stem().string() + ".txt");
    const std::string now = every_variant(dump);
    if (updating()) std::ofstream(expected, std::ios::binary) << now;
    ASSERT_TRUE(std::filesystem::exists(expected))
        << "run with WAFERTOP_UPDATE_EXPECTED=1 and read " << expected;
    EXPECT_EQ(now, read_file(expected));
  }
  if (gb10.empty())
    GTEST_SKIP() << "no GB10 dump in " WAFERTOP_AARCH64_FIXTURES_DIR
                 << ": only the dumps of tests/data/aarch64 were compared";
}

}  // namespace
}  // namespace wafertop::test
