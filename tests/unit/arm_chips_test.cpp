/*
 * Checks the chip table against its tab-separated list, then drives name_chip with hand-made
 * inputs and compares the chip it returns. The helpers from_hardware, from_soc and from_compatible
 * each fill one source of a chip_sources, so most tests see a single source at work; the
 * ChipSources tests fill several to pin down which one wins. name_chip_by_last_compatible is
 * tested apart, as it takes the raw bytes of the compatible list and guesses from its entries. The
 * tests share helpers but no mutable state, so they can run in any order, and only the first one
 * reads a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arch/aarch64/chip_names.hpp"
#include "arch/aarch64/chip_rules.hpp"
#include "arch/aarch64/hardware_line.hpp"
#include "arch/aarch64/soc_keys.hpp"

// The chip of a 64-bit ARM machine named by the chip table, from the Hardware
// line of /proc/cpuinfo, the soc devices and the device tree.
namespace wafertop {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// The position of a spelling is the numeric value of its soc_key_kind, because kind_named casts
// the index: "qcom_soc_id" at index 2 becomes the enumerator of value 2. The order here has to
// follow the enumeration, or list rows would be looked up under the wrong kind.
constexpr std::string_view KIND_NAMES[] = {"compatible",   "hardware",      "qcom_soc_id",
                                           "soc0_machine", "exynos_soc_id", "jep106"};

// An unknown spelling gives nullopt, which the list test reports together with the offending line
// instead of looking it up under some default kind.
std::optional<soc_key_kind> kind_named(std::string_view name) {
  for (std::size_t k = 0; k < std::size(KIND_NAMES); ++k)
    if (KIND_NAMES[k] == name) return static_cast<soc_key_kind>(k);
  return std::nullopt;
}

// Splits a line at its tabs and keeps empty fields, so that a row with no process still has four
// fields. An empty line gives no field at all.
std::vector<std::string> tab_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');)
    fields.push_back(field);
  // std::getline yields nothing after a final delimiter: "a\tb\tc\t" gives three fields in the
  // loop, and the empty fourth is added here.
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

// Compares in both directions: each row of the list must be found in the table with the same chip
// and process, and the final count shows whether the table holds more.
TEST(ChipTable, NamesEveryKeyOfThePublicList) {
  std::ifstream file(WAFERTOP_ARM_SOCS_FILE);
  // The macro must expand to a string literal, since it is joined to the text after it at compile
  // time. A missing file skips the test rather than failing it.
  if (!file) GTEST_SKIP() << WAFERTOP_ARM_SOCS_FILE " not found: the chip list is not here";
  std::string line;
  std::getline(file, line);
  // The header fixes the column order that f[0] to f[3] rely on below; it is consumed here and so
  // is not counted as a key.
  ASSERT_EQ(line, "key_kind\tkey\tname\tprocess_nm");
  std::size_t keys = 0;
  while (std::getline(file, line)) {
    if (line.empty()) continue;
    ++keys;
    const std::vector<std::string> f = tab_fields(line);
    ASSERT_EQ(f.size(), 4u) << line;
    const auto kind = kind_named(f[0]);
    ASSERT_TRUE(kind) << line;
    const soc_key_row* row = find_soc_key(*kind, f[1]);
    ASSERT_NE(row, nullptr) << line;
    EXPECT_EQ(row->chip, f[2]) << line;
    // An empty fourth field means the process is unknown, which the table writes as -1. std::stoi
    // throws on text that is no number, which also fails the test.
    EXPECT_EQ(row->process_nm, f[3].empty() ? -1 : std::stoi(f[3])) << line;
  }
  // Reaching this line means each listed key was found, so a larger table has keys of its own. A
  // key listed twice would also upset the count, as keys counts lines and not distinct keys.
  EXPECT_EQ(keys, soc_key_rows().size()) << "the table holds keys the list lacks";
}

TEST(ChipTable, NoTwoChipsClaimOneKey) {
  std::set<std::pair<soc_key_kind, std::string_view>> seen;
  for (const soc_key_row& row : soc_key_rows()) {
    // Uniqueness is per pair of kind and key: the same text may stand under two kinds, because
    // find_soc_key is always given the kind as well.
    EXPECT_TRUE(seen.insert({row.kind, row.key}).second) << row.key << " is claimed twice";
    EXPECT_FALSE(row.chip.empty()) << row.key;
    EXPECT_NE(row.process_nm, 0) << row.key << ": unknown is -1";
  }
}

// A core count matters only to the corrections. With the default 0, MSM8916 stays as reported, as
// ByPresentCores checks.
chip_sources from_hardware(std::string text, uint32_t cores = 0) {
  chip_sources s;
  s.hardware_text = std::move(text);
  s.present_cores = cores;
  return s;
}

// The braces of a soc_device_files are filled by position: family, machine, soc_id, then a fourth
// text. Swapping machine and soc_id would test another key kind without a compile error.
chip_sources from_soc(std::vector<soc_device_files> devices, uint32_t cores = 0) {
  chip_sources s;
  s.soc_devices = std::move(devices);
  s.present_cores = cores;
  return s;
}

// The list is a run of NUL-terminated entries, so the bytes come as a view that carries its
// length. A plain C string would end at the first NUL and lose the later entries.
chip_sources from_compatible(std::string_view bytes, uint32_t cores = 0) {
  chip_sources s;
  s.compatible = std::string(bytes);
  s.present_cores = cores;
  return s;
}

// Every key of the table reaches its chip through the source that reads it,
// as the machine would print it: Qualcomm Hardware lines after the vendor
// prefix, soc values under their family, compatible entries in the list.
TEST(ChipTable, EveryKeyNamesItsChipThroughItsSource) {
  for (const soc_key_row& row : soc_key_rows()) {
    const std::string key(row.key);
    // The kind does not tell the maker, so it is read from the chip's name. It decides whether a
    // hardware key needs the vendor prefix, without which a codename names nothing.
    const bool qualcomm = row.chip.starts_with("Qualcomm ");
    chip_sources s;
    switch (row.kind) {
      case soc_key_kind::hardware:
        s = from_hardware(qualcomm ? "Qualcomm Technologies, Inc " + key : key);
        break;
      case soc_key_kind::qcom_soc_id:
        s = from_soc({{"Snapdragon", "", key, ""}});
        break;
      case soc_key_kind::soc0_machine:
        s = from_soc({{"Snapdragon", key, "", ""}});
        break;
      case soc_key_kind::exynos_soc_id:
        s = from_soc({{"Samsung Exynos", "", key, ""}});
        break;
      case soc_key_kind::jep106:
        // The first 11 characters are the family: "jep106:0426:8901" gives "jep106:0426".
        s = from_soc({{key.substr(0, 11), "", key, ""}});
        break;
      case soc_key_kind::compatible:
        // A board entry without a key comes first, so the key is found only if the walk goes past
        // it. The s suffix keeps the NUL inside the literal, and the appended one ends the last
        // entry.
        s = from_compatible("vendor,board\0"s + key + '\0');
        break;
    }
    const auto chip = name_chip(s);
    ASSERT_TRUE(chip) << key;
    EXPECT_EQ(chip->name, row.chip) << key;
    EXPECT_EQ(chip->process_nm.value_or(-1), row.process_nm) << key;
    // The maker is the first word of the chip's name, "Qualcomm" for "Qualcomm Snapdragon 835". A
    // name without a space would be compared whole, since substr then takes everything.
    EXPECT_EQ(chip->maker, row.chip.substr(0, row.chip.find(' '))) << key;
  }
}

// Qualcomm Hardware keys are part numbers or codenames, and the codenames
// count only after a Qualcomm prefix.
TEST(ChipTable, QualcommCodenamesNeedTheVendorPrefix) {
  for (const std::string_view codename : QUALCOMM_CODENAMES) {
    // A codename without a hardware row is passed over, so the two checks below speak only of
    // words the table can name.
    if (find_soc_key(soc_key_kind::hardware, codename) == nullptr) continue;
    EXPECT_FALSE(name_chip(from_hardware(std::string(codename)))) << codename;
    EXPECT_TRUE(name_chip(from_hardware("QCT " + std::string(codename)))) << codename;
  }
}

// Shared by the Hardware line, soc and compatible tests. expect_names does not read line, so the
// latter two leave it blank and use the other three members.
struct hardware_case {
  std::string_view line;  // the Hardware line's text after its colon
  std::string_view name;  // "": names no chip
  std::string_view part;
  std::optional<int32_t> process_nm;
};

// Checks one result against its case. An ASSERT in here returns from this function only, so the
// caller goes on to its next case; that is why callers test the chip again before they read its
// source.
void expect_names(const chip_sources& s, const hardware_case& c) {
  const auto chip = name_chip(s);
  if (c.name.empty()) {
    // The message is evaluated only when the expectation fails, and then there is a chip to
    // dereference.
    EXPECT_FALSE(chip) << chip->name;
    return;
  }
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->name, c.name);
  EXPECT_EQ(chip->part, c.part);
  // Compares the optionals themselves, so a case with nullopt demands that no process is given; a
  // stray -1 would fail.
  EXPECT_EQ(chip->process_nm, c.process_nm);
}

// One case at least for each rule of the Hardware line.
TEST(HardwareLine, RulesOfEachMaker) {
  // The expected part is the upper-cased word after its suffix was judged: "SM8150_Plus" stays
  // whole as SM8150_PLUS, while "MSM8939_BC" shrinks to MSM8939. A part that has no row is named
  // by maker and part, and may still have a process: SM8150P becomes "Qualcomm SM8150P" at 7 nm,
  // but does not take the marketing name of SM8150.
  const hardware_case cases[] = {
      // Qualcomm: vendor prefixes, glued numbers, kept and dropped suffixes
      {"\tQualcomm Technologies, Inc MSM8998 ", "Qualcomm Snapdragon 835", "MSM8998", 10},
      {"Qualcom Technologies, Inc MSM8953Pro", "Qualcomm Snapdragon 626", "MSM8953PRO", 14},
      {"Qualcomm MSM 8916", "Qualcomm Snapdragon 410", "MSM8916", 28},
      {"QRD MSM8996pro-AB", "Qualcomm Snapdragon 821", "MSM8996PRO", 14},
      {"MSM8976SG", "Qualcomm Snapdragon 653", "MSM8976SG", 28},
      {"Qualcomm Technologies, Inc SM8150_Plus", "Qualcomm Snapdragon 855+/860", "SM8150_PLUS", 7},
      {"Qualcomm Technologies, Inc SC8280XP", "Qualcomm Snapdragon 8cx Gen 3", "SC8280XP", 5},
      {"Qualcomm Technologies, Inc SC8180X", "Qualcomm Snapdragon 8cx", "SC8180X", 7},
      {"Qualcomm Technologies, Inc MSM8939_BC", "Qualcomm Snapdragon 615/616", "MSM8939", 28},
      {"Qualcomm MSM8994v2.1", "Qualcomm Snapdragon 810", "MSM8994", 20},
      {"MSM8916MSM8916", "Qualcomm Snapdragon 410", "MSM8916", 28},
      {"LGE MSM8996 MAKO", "Qualcomm Snapdragon 820", "MSM8996", 14},
      {"Qualcomm Technologies, Inc X1E80100", "Qualcomm Snapdragon X Elite", "X1E80100", 4},
      {"SM8150P", "Qualcomm SM8150P", "SM8150P", 7},  // a bin the table lacks: not a plain 855
      {"Qualcomm Technologies, Inc SM7150P", "Qualcomm SM7150P", "SM7150P", 8},
      {"Qualcomm Technologies, Inc KONA", "Qualcomm Snapdragon 865/865+/870", "KONA", 7},
      {"Qualcomm Technologies, Inc. SDMMAGPIE MTP", "Qualcomm Snapdragon 730/730G/732G",
       "SDMMAGPIE", 8},
      {"Qualcomm Technologies, Inc BENGAL", "Qualcomm BENGAL", "BENGAL", std::nullopt},
      {"Qualcomm Technologies, Inc APQ8064 (Flattened Device Tree)", "Qualcomm APQ8064", "APQ8064",
       std::nullopt},
      {"Qualcomm Technologies, Inc", "", "", std::nullopt},
      {"KONA", "", "", std::nullopt},  // a codename alone
      // MediaTek: anywhere in the line, suffixes kept, TURBO a T
      {"MT6797T", "MediaTek Helio X25", "MT6797T", 20},
      {"MT6771V/CT", "MediaTek Helio P70", "MT6771V/CT", 12},
      {"Samsung SM-J730F board based on MT6737T", "MediaTek MT6737T", "MT6737T", 28},
      {"MTK6735P", "MediaTek MT6735P", "MT6735P", 28},
      {"MT6753 Turbo", "MediaTek MT6753T", "MT6753T", 28},
      {"MT6753TURBO", "MediaTek MT6753T", "MT6753T", 28},
      {"MT6771V/WM", "MediaTek MT6771V/WM", "MT6771V/WM", 12},  // the base's process only
      {"MT6580", "MediaTek MT6580", "MT6580", std::nullopt},    // a part the table lacks
      // Samsung
      {"SAMSUNG Exynos7420", "Samsung Exynos 7420", "EXYNOS7420", 14},
      {"universal8890", "Samsung Exynos 8890", "EXYNOS8890", 14},
      {"samsungexynos7870", "Samsung Exynos 7870", "EXYNOS7870", 14},
      {"SAMSUNG Exynos 990", "Samsung Exynos 990", "EXYNOS990", 7},
      {"SAMSUNG JF", "", "", std::nullopt},
      {"SAMSUNG M2_ATT", "", "", std::nullopt},
      {"Manta", "", "", std::nullopt},
      // HiSilicon
      {"Hisilicon Kirin970", "HiSilicon Kirin 970", "KIRIN970", 10},
      {"vendor Kirin980", "HiSilicon Kirin 980", "KIRIN980", 7},
      {"hi6250", "HiSilicon Kirin 650/655/658/659", "HI6250", 16},
      {"hi6210sft", "HiSilicon Kirin 620", "HI6210SFT", 28},
      {"Hisilicon Kirin 925", "HiSilicon KIRIN925", "KIRIN925", std::nullopt},
      // Unisoc
      {"UNISOC T618", "Unisoc T618", "T618", 12},
      {"Unisoc ums9620", "Unisoc UMS9620", "UMS9620", 6},
      {"SC9863A", "Unisoc SC9863A", "SC9863A", 28},
      {"Unisoc SC9832E", "Unisoc SC9832E", "SC9832E", std::nullopt},
      {"SC9832E", "", "", std::nullopt},  // SC alone is not Qualcomm's
      // Pinecone
      {"Pinecone", "Pinecone Surge S1", "PINECONE", 28},
      // lines that name no chip
      {"BCM2835", "", "", std::nullopt},
      {"rk30board", "", "", std::nullopt},
      {"Amlogic", "", "", std::nullopt},
      {"sun50iw1p1", "", "", std::nullopt},
      {"sc8830", "", "", std::nullopt},
      {"Khadas VIM4", "", "", std::nullopt},
      {"ODROID-GO2 Advance", "", "", std::nullopt},
      {"flounder", "", "", std::nullopt},
  };
  for (const hardware_case& c : cases) {
    SCOPED_TRACE(c.line);
    expect_names(from_hardware(std::string(c.line)), c);
    // The source can be checked only where a chip was named; the cases that expect none were
    // settled in expect_names.
    if (auto chip = name_chip(from_hardware(std::string(c.line)))) {
      EXPECT_EQ(chip->source, chip_source::cpuinfo);
    }
  }
}

TEST(HardwareLine, ReadFromCpuinfo) {
  // The text is returned as it stands after the colon, leading space included and the newline left
  // out. Trimming is left to the naming, which the first case of RulesOfEachMaker feeds with a tab
  // and a trailing space.
  EXPECT_EQ(cpuinfo_hardware_text("processor\t: 0\nBogoMIPS\t: 38.40\n\nHardware\t: "
                                  "Qualcomm Technologies, Inc MSM8998\nRevision\t: 0000\n"),
            " Qualcomm Technologies, Inc MSM8998");
  EXPECT_EQ(cpuinfo_hardware_text("Hardware : MT6797T"), " MT6797T");
  // A Hardware field with nothing after its colon is an empty string, not nullopt; nullopt is kept
  // for a file without such a field.
  EXPECT_EQ(cpuinfo_hardware_text("Hardware\t:"), "");
  // The field name has to be exactly "Hardware", followed by a colon: neither "HardwareX:" nor a
  // bare "Hardware" counts.
  EXPECT_FALSE(cpuinfo_hardware_text("processor\t: 0\nHardwareX: foo\nCPU part\t: 0xd03\n"));
  EXPECT_FALSE(cpuinfo_hardware_text("Hardware\n"));
  EXPECT_FALSE(cpuinfo_hardware_text(""));
}

// Each correction for a vendor kernel that reports the wrong member of a
// family, by the number of present cores, in the source that reported it.
TEST(ChipCorrections, ByPresentCores) {
  // Each case holds both the part the source gave and the part it was taken for: MSM8916 with 8
  // present cores becomes MSM8939, and reported keeps MSM8916. The last case is a correction by
  // name alone, so its debug text explains the early name and cites no core count.
  const struct {
    chip_sources sources;
    std::string_view name, part, reported, debug;
  } cases[] = {
      {from_hardware("Qualcomm Technologies, Inc MSM8916", 8), "Qualcomm Snapdragon 615/616",
       "MSM8939", "MSM8916", "Qualcomm Snapdragon 615/616 (cpuinfo MSM8916, 8 present cores)"},
      {from_soc({{"Snapdragon", "MSM8937", "", ""}}, 4), "Qualcomm Snapdragon 425", "MSM8917",
       "MSM8937", "Qualcomm Snapdragon 425 (soc MSM8937, 4 present cores)"},
      {from_hardware("MSM8996", 8), "Qualcomm Snapdragon 810", "MSM8994", "MSM8996",
       "Qualcomm Snapdragon 810 (cpuinfo MSM8996, 8 present cores)"},
      {from_soc({{"Samsung Exynos", "", "EXYNOS7580", ""}}, 4), "Samsung Exynos 7578", "EXYNOS7578",
       "EXYNOS7580", "Samsung Exynos 7578 (soc EXYNOS7580, 4 present cores)"},
      {from_compatible("mediatek,mt6752\0"sv, 4), "MediaTek MT6732", "MT6732", "MT6752",
       "MediaTek MT6732 (device-tree MT6752, 4 present cores)"},
      {from_compatible("rockchip,rk3288-evb\0rockchip,rk3288\0"sv, 6), "Rockchip RK3399", "RK3399",
       "RK3288", "Rockchip RK3399 (device-tree RK3288, 6 present cores)"},
      {from_hardware("Qualcomm MSM8216", 4), "Qualcomm Snapdragon 410", "MSM8916", "MSM8216",
       "Qualcomm Snapdragon 410 (cpuinfo MSM8216, an early name of MSM8916)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.debug);
    const auto chip = name_chip(c.sources);
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->name, c.name);
    EXPECT_EQ(chip->part, c.part);
    // Asserted before the next line reads through it; a chip with the right name but no recorded
    // correction is a failure too.
    ASSERT_TRUE(chip->correction);
    EXPECT_EQ(chip->correction->reported_part, c.reported);
    EXPECT_EQ(chip_debug_text(*chip), c.debug);
  }
  // Any other core count leaves the part as reported.
  for (const uint32_t cores : {0u, 4u, 6u}) {
    // The same part that 8 cores turn into MSM8939 above. Without a correction the debug text
    // drops the core count as well and shows only source and part.
    const auto chip = name_chip(from_hardware("MSM8916", cores));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->name, "Qualcomm Snapdragon 410");
    EXPECT_FALSE(chip->correction);
    EXPECT_EQ(chip_debug_text(*chip), "Qualcomm Snapdragon 410 (cpuinfo MSM8916)");
  }
}

TEST(SocDevices, QualcommSamsungAndSmccc) {
  // A bare number such as 292 counts only where the device points to Qualcomm; with a blank family
  // it names nothing. An id goes before a shared codename: BENGAL with 444 is a Snapdragon 662.
  // Codenames and model words come out in upper case, but a jep106 id is matched in either case
  // and kept as it was written.
  const struct {
    std::vector<soc_device_files> devices;
    hardware_case expected;
  } cases[] = {
      {{{"Snapdragon", "SDM845", "", ""}}, {"", "Qualcomm Snapdragon 845", "SDM845", 10}},
      {{{"Snapdragon", "", "292", ""}}, {"", "Qualcomm Snapdragon 835", "292", 10}},
      // the id names the die where the codename is shared
      {{{"Snapdragon", "BENGAL", "444", ""}}, {"", "Qualcomm Snapdragon 662", "444", 11}},
      {{{"Snapdragon", "LAGOON", "459\n", ""}}, {"", "Qualcomm Snapdragon 750G", "459", 8}},
      {{{"", "MSM8996pro", "", "Qualcomm"}}, {"", "Qualcomm Snapdragon 821", "MSM8996PRO", 14}},
      {{{"Snapdragon", "Snapdragon", "", ""}}, {"", "", "", std::nullopt}},
      {{{"Snapdragon", "SM9999", "", ""}}, {"", "Qualcomm SM9999", "SM9999", std::nullopt}},
      {{{"", "292", "292", ""}}, {"", "", "", std::nullopt}},  // a number of no known maker
      {{{"", "Google Spherion", "", ""}}, {"", "", "", std::nullopt}},
      {{{"Samsung Exynos", "", "EXYNOS850", ""}}, {"", "Samsung Exynos 850", "EXYNOS850", 8}},
      {{{"Samsung Exynos", "", "GS101", ""}}, {"", "Google Tensor G1", "GS101", 5}},
      {{{"", "Samsung UNIVERSAL8895 board based on EXYNOS8895", "", ""}},
       {"", "Samsung Exynos 8895", "EXYNOS8895", 10}},
      {{{"Samsung Exynos", "", "EXYNOS5515", ""}},
       {"", "Samsung EXYNOS5515", "EXYNOS5515", std::nullopt}},
      {{{"jep106:0426", "", "jep106:0426:8901", ""}}, {"", "NVIDIA GB10", "jep106:0426:8901", 3}},
      {{{"jep106:0070", "", "JEP106:0070:01A9", ""}},
       {"", "Qualcomm Snapdragon 7c", "JEP106:0070:01A9", 8}},
      // an SMCCC id the table lacks names nothing, not even its maker
      {{{"jep106:0426", "", "jep106:0426:1234", ""}}, {"", "", "", std::nullopt}},
      // every device to the last one read
      {{{"Tegra", "NVIDIA Jetson", "25", ""}, {"jep106:036b", "", "jep106:036b:0241", ""}},
       {"", "NVIDIA Grace", "jep106:036b:0241", 4}},
  };
  for (const auto& c : cases) {
    // Reads the first device, so a case needs at least one.
    SCOPED_TRACE(c.devices.front().soc_id + "/" + c.devices.front().machine);
    expect_names(from_soc(c.devices), c.expected);
    if (auto chip = name_chip(from_soc(c.devices))) {
      EXPECT_EQ(chip->source, chip_source::soc);
    }
  }
}

TEST(CompatibleList, WalkedWithTheGenericEntriesSkipped) {
  // The sv suffix keeps the embedded NULs. An entry that starts with an octal digit cannot
  // directly follow "\0" in a literal, because the digit would join the escape. The rk3288 list
  // names nothing here, with 0 cores; with 6 it is corrected to RK3399 in ByPresentCores, and the
  // last resort below names it from its text.
  const struct {
    std::string_view bytes;
    hardware_case expected;
  } cases[] = {
      {"apple,j293\0apple,t8103\0apple,arm-platform\0"sv, {"", "Apple M1", "T8103", 5}},
      {"raspberrypi,5-model-b\0brcm,bcm2712\0"sv, {"", "Broadcom BCM2712", "BCM2712", 16}},
      {"samsung,armv8\0samsung,s5e9925\0"sv, {"", "Samsung Exynos 2200", "S5E9925", 4}},
      {"qcom,kona-mtp\0qcom,kona\0qcom,mtp\0"sv,
       {"", "Qualcomm Snapdragon 865/865+/870", "KONA", 7}},
      {"mediatek,MT6893\0"sv, {"", "MediaTek MT6893", "MT6893", 6}},
      {"google,spherion-rev3-sku0\0google,spherion\0mediatek,mt8192\0\n"sv,
       {"", "MediaTek MT8192", "MT8192", 7}},
      {"lenovo,yoga-slim7x\0qcom,x1e80100\0"sv, {"", "Qualcomm Snapdragon X Elite", "X1E80100", 4}},
      {"rockchip,rk3288-evb\0rockchip,rk3288\0"sv, {"", "", "", std::nullopt}},
      {"qcom,mtp\0qcom,qrd\0"sv, {"", "", "", std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bytes));
    expect_names(from_compatible(c.bytes), c.expected);
    if (auto chip = name_chip(from_compatible(c.bytes))) {
      EXPECT_EQ(chip->source, chip_source::device_tree);
    }
  }
}

TEST(CompatibleList, LastEntryAsTheLastResort) {
  // The name is built from the entry's own words: a known vendor is spelled out, so "fsl,imx8ulp"
  // gives "NXP IMX8ULP", while an unknown one stays as written, as in "acme WIDGET9". Generic
  // entries at the end are stepped over, which is how widget9 is reached behind "qcom,mtp". A list
  // with nothing usable, or an entry without a comma, gives no chip.
  const struct {
    std::string_view bytes;
    std::string_view name;  // "": none
  } cases[] = {
      {"rockchip,rk3288-evb\0rockchip,rk3288\0"sv, "Rockchip RK3288"},
      {"fsl,imx8ulp-evk\0fsl,imx8ulp\0"sv, "NXP IMX8ULP"},
      {"acme,board\0acme,widget9\0qcom,mtp\0"sv, "acme WIDGET9"},
      {"apple,j999\0apple,arm-platform\0"sv, "Apple J999"},
      {"google,spherion-rev3-sku0\0"sv, ""},
      {"raspberrypi,5-model-b\0"sv, ""},
      {"qcom,mtp\0samsung,armv8\0"sv, ""},
      {"nocomma\0"sv, ""},
      {""sv, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bytes));
    const auto chip = name_chip_by_last_compatible(c.bytes);
    if (c.name.empty()) {
      EXPECT_FALSE(chip);
      continue;
    }
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->name, c.name);
    EXPECT_EQ(chip->source, chip_source::device_tree);
    // Even a named chip has no process here, in contrast to the chips name_chip finds in the
    // table.
    EXPECT_FALSE(chip->process_nm);
  }
}

// Each source finished before the next is asked; a part the table has in a
// later source wins over one it lacks in an earlier.
TEST(ChipSources, InTheirOrder) {
  // The three sources name three different chips, so each result shows which one was used. The
  // sources are then made useless from the front, one at a time: first the Hardware line, then the
  // soc device, until the device tree decides.
  chip_sources s;
  s.hardware_text = "Qualcomm Technologies, Inc MSM8998";
  s.soc_devices = {{"Snapdragon", "SDM845", "321", ""}};
  s.compatible = "qcom,sm8650\0"s;
  EXPECT_EQ(name_chip(s)->name, "Qualcomm Snapdragon 835");
  s.hardware_text = "BCM2835";
  EXPECT_EQ(name_chip(s)->name, "Qualcomm Snapdragon 845");
  // A machine text that only repeats the family holds no part, so the device names nothing and the
  // device tree is asked.
  s.soc_devices = {{"Snapdragon", "Snapdragon", "", ""}};
  EXPECT_EQ(name_chip(s)->name, "Qualcomm Snapdragon 8 Gen 3");

  // MT6580 and SM9999 are recognised as parts but have no row, while mt6735 has one. The device
  // tree wins although it is asked last, because a name built from an unlisted part is held back
  // until no source has a listed one.
  chip_sources unlisted;
  unlisted.hardware_text = "MT6580";
  unlisted.soc_devices = {{"Snapdragon", "SM9999", "", ""}};
  unlisted.compatible = "mediatek,mt6735\0"s;
  EXPECT_EQ(name_chip(unlisted)->name, "MediaTek MT6735");
  // With no listed part left, the order of the sources decides between the held-back names: the
  // Hardware line first, then the soc device.
  unlisted.compatible.clear();
  EXPECT_EQ(name_chip(unlisted)->name, "MediaTek MT6580");
  unlisted.hardware_text.clear();
  EXPECT_EQ(name_chip(unlisted)->name, "Qualcomm SM9999");

  EXPECT_FALSE(name_chip(chip_sources{}));
}

TEST(ChipNames, FullNameAndSourceTexts) {
  // The part follows in parentheses only where the name does not already contain it: "MediaTek
  // MT8195" stands alone, while "Qualcomm Snapdragon 835" gets its MSM8998.
  const struct {
    chip_sources sources;
    std::string_view full;
  } cases[] = {
      {from_hardware("Qualcomm Technologies, Inc MSM8998"), "Qualcomm Snapdragon 835 (MSM8998)"},
      {from_soc({{"jep106:0426", "", "jep106:0426:8901", ""}}), "NVIDIA GB10 (jep106:0426:8901)"},
      {from_soc({{"Snapdragon", "", "292", ""}}), "Qualcomm Snapdragon 835 (292)"},
      {from_compatible("qcom,x1e80100\0"sv), "Qualcomm Snapdragon X Elite (X1E80100)"},
      {from_compatible("mediatek,mt8195\0"sv), "MediaTek MT8195"},
      {from_hardware("SM8150P"), "Qualcomm SM8150P"},
      {from_hardware("Qualcomm Technologies, Inc QCS6490"), "Qualcomm QCS6490"},
  };
  for (const auto& c : cases) {
    const auto chip = name_chip(c.sources);
    ASSERT_TRUE(chip) << c.full;
    EXPECT_EQ(chip_full_name(*chip), c.full);
  }
  // These are the words chip_debug_text puts before the part, as in "(cpuinfo MSM8916)".
  EXPECT_EQ(chip_source_text(chip_source::cpuinfo), "cpuinfo");
  EXPECT_EQ(chip_source_text(chip_source::soc), "soc");
  EXPECT_EQ(chip_source_text(chip_source::device_tree), "device-tree");
}

bool is_printable(std::string_view text) {
  // Accepts ASCII from space to tilde, which rules out NUL, escape and DEL. Bytes from 0x80 up
  // fail whether char is signed or not: as negative values they are below the space, as positive
  // ones above the tilde. An empty text passes.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Texts no kernel should give: nothing breaks, what is named is printable,
// and an unusable value leaves the next source to name the chip.
TEST(ChipSources, HostileTexts) {
  // The s suffix matters on the two literals with a NUL inside; without it the string would end
  // there and the bytes behind it would go untested.
  const std::string hostile[] = {
      "",
      std::string(4096, 'A'),
      std::string(4096, '\0'),
      "MT6771" + std::string(30, 'V'),     // a part longer than any
      "MSM8998" + std::string(4096, 'X'),  // a word that long
      std::string(1000, ' ') + "KIRIN" + std::string(3000, '9'),
      "\x1b[31mSM8650\x1b[0m",
      "Qualcomm Technologies, Inc \x1b[2J",
      "Qualcomm Technologies, Inc \xff\xfe",
      "Snapdragon\0SM8650"s,
      "jep106:0426:8901\0junk"s,
      "\xc3\xa9\xc3\xa9",
      "MTK",
      "MT123",
      "EXYNOS",
      "SAMSUNG",
      "HI",
      "\\n\\t\\x1B",
      std::string(5000, ',') + "qcom,sm8650",
  };
  for (const std::string& h : hostile) {
    SCOPED_TRACE(testing::PrintToString(h.substr(0, 40)));
    // The order counts: the loop further down takes the first four, which leave compatible empty,
    // and puts a usable list into them. A new variant that fills compatible belongs at the end,
    // and one that does not needs the loop's bound raised.
    const chip_sources variants[] = {
        from_hardware(h),
        from_soc({{h, h, h, h}}),
        from_soc({{"Snapdragon", h, h, ""}}),
        from_soc({{"Samsung Exynos", h, h, ""}}),
        from_compatible(h),
        from_compatible(h + '\0' + h),
    };
    for (const chip_sources& s : variants) {
      // Both ways of naming see the same bytes. For the first four variants compatible is empty,
      // so the last resort has nothing to name.
      for (const auto& chip : {name_chip(s), name_chip_by_last_compatible(s.compatible)}) {
        if (!chip) continue;
        EXPECT_TRUE(is_printable(chip->name)) << chip->name;
        EXPECT_TRUE(is_printable(chip->part)) << chip->part;
        // The bound holds even for the inputs of thousands of characters: an overlong word must
        // not come through as a part.
        EXPECT_LE(chip->part.size(), MAX_CHIP_PART);
        EXPECT_TRUE(is_printable(chip_debug_text(*chip)));
      }
    }
    // With a usable device tree after them, a hostile Hardware line or soc
    // device gives way or names a chip of its own, printably.
    for (std::size_t v = 0; v < 4; ++v) {
      chip_sources then = variants[v];
      // The list names a chip by itself, so name_chip must return one whatever the earlier source
      // holds. Which one is left open, since some of the texts may rightly name a chip of their
      // own.
      then.compatible = "apple,t8103\0"s;
      const auto chip = name_chip(then);
      ASSERT_TRUE(chip);
      EXPECT_TRUE(is_printable(chip->name)) << chip->name;
    }
  }
  // A Hardware line whose part is unusable hands over to the soc devices.
  chip_sources s = from_hardware("MT6771" + std::string(30, 'V'));
  s.soc_devices = {{"Snapdragon", "SDM845", "", ""}};
  // The overlong word is dropped whole and not cut back to MT6771, which would have named a
  // MediaTek chip.
  EXPECT_EQ(name_chip(s)->name, "Qualcomm Snapdragon 845");
}

}  // namespace
}  // namespace wafertop
