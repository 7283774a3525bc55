/*
 * Replays machine dumps through the program and compares what it shows about the chip with
 * expected texts. Most tests build a machine from a MIDR and a few system lines, written by the
 * small helpers ahead of the tests; view_of writes it to a dump file, and view_of_dump runs the
 * program on that dump four times and gathers the results in a chip_view. expect_view then
 * compares that view with the expected half of a chip_case. The last two tests replay stored dumps
 * instead, so they leave the machine of their cases empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/arm_machine.hpp"
#include "support/json.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

// The chip of AArch64 machines as a user sees it: the Name with and without
// --full-cpu-name, the Technology, JSON's chip and the debug report's Chip
// line, for each source Linux names a chip by, in the order they are asked.
namespace wafertop::test {
namespace {

// MIDR values: the top byte is the implementer (0x41 ARM, 0x51 Qualcomm) and bits 15:4 are the
// part, so 0x410FD034 is ARM's part 0xD03. The core matters to the expectations, because it
// supplies the name when no source names a chip.
constexpr uint32_t CORTEX_A53 = 0x410FD034;
constexpr uint32_t CORTEX_A76 = 0x414FD0B1;
constexpr uint32_t KRYO_3XX_GOLD = 0x516F802D;
constexpr uint32_t ORYON = 0x511F0011;

// What one machine shows about its chip.
struct chip_view {
  // A report without the line gives "(none)" here, which keeps a missing line apart from one that
  // says "Unknown".
  std::string name, full_name, technology;
  std::string chip;        // JSON's chip as "name|part|process_nm|source", or "null"
  std::string debug_chip;  // the debug report's "- Chip: ..." line, or "" where none
  std::string all_output;  // every report, JSON and debug text, for the printable check
};

std::string text_of(const json_value& v) {
  return v.is_null() ? "null" : v.text;
}

// Folds the object into one string so that a case can state it in one literal. Null members stay
// visible: a chip known only from its cores reads "HiSilicon Kunpeng 920|null|7|core".
std::string chip_text(const json_value& chip) {
  if (chip.is_null()) return "null";
  return text_of(chip["name"]) + "|" + text_of(chip["part"]) + "|" + text_of(chip["process_nm"]) +
         "|" + text_of(chip["source"]);
}

// The dump path goes first and the options follow it. A bad exit status or a signal is recorded as
// a failure, but the result is still returned, so the caller's comparisons also run and show what
// was printed.
process_result checked_replay(const std::string& dump, const std::vector<std::string>& options) {
  std::vector<std::string> args{dump};
  args.insert(args.end(), options.begin(), options.end());
  process_result r = replay(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.signal, 0);
  return r;
}

// The four runs read the same dump, which lets the JSON names be checked here against the two text
// forms for each machine, without any case having to state them.
chip_view view_of_dump(const std::string& dump) {
  const process_result report = checked_replay(dump, {});
  const process_result full = checked_replay(dump, {"--full-cpu-name"});
  const process_result json = checked_replay(dump, {"--json"});
  const process_result debug = checked_replay(dump, {"--debug"});
  chip_view v;
  const auto lines = report_values(report.out);
  // The count check comes first because at() throws on a missing key, which would end the test
  // without showing the other fields.
  v.name = lines.count("Name:") ? lines.at("Name:") : "(none)";
  v.technology = lines.count("Technology:") ? lines.at("Technology:") : "(none)";
  const auto full_lines = report_values(full.out);
  v.full_name = full_lines.count("Name:") ? full_lines.at("Name:") : "(none)";
  std::string error;
  const auto parsed = parse_json(json.out, &error);
  // A fatal assertion cannot be used in a function that returns a value, hence the check followed
  // by the if. When parsing fails, v.chip stays empty; as the cases expect at least "null", their
  // comparison fails too.
  EXPECT_TRUE(parsed) << error << "\n" << json.out;
  if (parsed) {
    v.chip = chip_text((*parsed)["chip"]);
    // short_name is the report's Name, name its --full-cpu-name form.
    EXPECT_EQ((*parsed)["short_name"].text, v.name);
    EXPECT_EQ((*parsed)["name"].text, v.full_name);
    // chip stands right after short_name.
    const std::vector<std::string> members = parsed->member_names();
    const auto at = std::find(members.begin(), members.end(), "short_name");
    // The order of the conditions keeps the iterator valid: it is advanced only when short_name
    // was found, and read only when another member follows.
    EXPECT_TRUE(at != members.end() && at + 1 != members.end() && *(at + 1) == "chip");
  }
  // debug_chip stays empty when no line matches, so a case that expects "" asserts that the debug
  // report has no Chip line.
  for (const std::string& line : lines_of(debug.out))
    if (line.starts_with("- Chip: ")) v.debug_chip = line;
  // Error output of the plain and debug runs is included, so a warning that echoes a raw name is
  // held to the same character check.
  v.all_output = report.out + full.out + json.out + debug.out + report.err + debug.err;
  return v;
}

chip_view view_of(const arm_machine& m) {
  // A named local, so that it stays alive until all four runs have used its path.
  const dump_file dump(m.text());
  return view_of_dump(dump.path());
}

// A machine of n cores of one MIDR with these system lines.
arm_machine machine(uint32_t midr, std::vector<std::string> system, std::size_t n = 4) {
  arm_machine m = uniform_arm_machine(n, midr, 2000000);
  // Replaces whatever system lines uniform_arm_machine may have set, so a case holds just the
  // sources it lists.
  m.system = std::move(system);
  // Written in the kernel's range form: 4 cores give "0-3", and a single core gives "0". The count
  // can change the chip's name: the Hardware part MSM8916 with 8 present cores is reported as
  // MSM8939, while with the default 4 it stays MSM8916.
  m.system_file("/sys/devices/system/cpu/present", n == 1 ? "0" : "0-" + std::to_string(n - 1));
  return m;
}

// Builds a cpuinfo of one processor block, a blank line and the Hardware line. The doubled
// backslashes put a backslash and a letter into the dump, where they are an escape. The argument
// must be in that escaped form too: an ESC byte is passed as "\\x1B".
std::string hardware(const std::string& escaped) {
  return "  file /proc/cpuinfo: processor\\t: 0\\nBogoMIPS\\t: 38.40\\n\\nHardware\\t: " + escaped +
         "\\n";
}

std::string soc0(const std::string& file, const std::string& escaped) {
  return "  file /sys/devices/soc0/" + file + ": " + escaped;
}

// The property is a list of strings, each ended by a NUL that the caller writes as "\\0". In
// "raspberrypi,5-model-b\\0brcm,bcm2712\\0" the first entry is the board and the second the chip.
std::string compatible(const std::string& escaped) {
  return "  file /proc/device-tree/compatible: " + escaped;
}

// The cases are brace-initialised, so the order of the members is the order of the values in each
// case. full_name equals name when there is no separate part to add in parentheses. A machine that
// names no chip has technology "Unknown", chip "null" and an empty debug_chip.
struct chip_case {
  const char* what;
  arm_machine machine;
  const char* name;
  const char* full_name;
  const char* technology;
  const char* chip;
  const char* debug_chip;
};

// Allows newline and 0x20 to 0x7E, so tabs, ESC and DEL fail. Bytes past ASCII fail whether char
// is signed or not: 0xFF is either -1, below the space, or 255, above the tilde.
bool printable(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); });
}

// Non-fatal checks, so one wrong machine shows all of its differing fields at once. The view's
// members are std::string, which makes these comparisons by content and not by pointer.
void expect_view(const chip_view& v, const chip_case& c) {
  EXPECT_EQ(v.name, c.name);
  EXPECT_EQ(v.full_name, c.full_name);
  EXPECT_EQ(v.technology, c.technology);
  EXPECT_EQ(v.chip, c.chip);
  EXPECT_EQ(v.debug_chip, c.debug_chip);
}

void check(const chip_case& c) {
  // All cases fail on the same lines of expect_view, so the trace is what tells them apart.
  SCOPED_TRACE(c.what);
  expect_view(view_of(c.machine), c);
}

// One Hardware line for each rule of the normalisation, and the lines that
// name no chip.
TEST(ArmChip, HardwareLineOfEachRule) {
  // The trailing space belongs to the prefix, as the part is appended directly. The prefix also
  // carries meaning: KONA after it names a chip, while KONA alone does not.
  const std::string qualcomm = "Qualcomm Technologies, Inc ";
  // A listed part gives its market name, with the part in parentheses in the full form: MSM8998
  // becomes "Qualcomm Snapdragon 835 (MSM8998)". An unlisted part of a known maker is named by
  // maker and part, as "Qualcomm SM9999". The process is found separately, so SM8150P has no
  // market name but still shows 7nm. A line that names nothing leaves the core's name. In the
  // corrected MSM8916 case the debug line keeps the part as it was read and adds the core count,
  // while the other outputs show MSM8939.
  const chip_case cases[] = {
      {"Qualcomm part", machine(KRYO_3XX_GOLD, {hardware(qualcomm + "MSM8998")}),
       "Qualcomm Snapdragon 835", "Qualcomm Snapdragon 835 (MSM8998)", "10nm",
       "Qualcomm Snapdragon 835|MSM8998|10|cpuinfo",
       "- Chip: Qualcomm Snapdragon 835 (cpuinfo MSM8998)"},
      {"Qualcomm part split by a space, board word after it",
       machine(CORTEX_A53, {hardware("QCT MSM 8939 MTP")}), "Qualcomm Snapdragon 615/616",
       "Qualcomm Snapdragon 615/616 (MSM8939)", "28nm",
       "Qualcomm Snapdragon 615/616|MSM8939|28|cpuinfo",
       "- Chip: Qualcomm Snapdragon 615/616 (cpuinfo MSM8939)"},
      {"Qualcomm codename after the prefix", machine(CORTEX_A76, {hardware(qualcomm + "KONA")}),
       "Qualcomm Snapdragon 865/865+/870", "Qualcomm Snapdragon 865/865+/870 (KONA)", "7nm",
       "Qualcomm Snapdragon 865/865+/870|KONA|7|cpuinfo",
       "- Chip: Qualcomm Snapdragon 865/865+/870 (cpuinfo KONA)"},
      {"Qualcomm codename without the prefix names nothing",
       machine(CORTEX_A76, {hardware("KONA")}), "ARM Cortex-A76", "ARM Cortex-A76", "Unknown",
       "null", ""},
      {"Qualcomm kept bin suffix the table lacks",
       machine(CORTEX_A76, {hardware(qualcomm + "SM8150P")}), "Qualcomm SM8150P",
       "Qualcomm SM8150P", "7nm", "Qualcomm SM8150P|SM8150P|7|cpuinfo",
       "- Chip: Qualcomm SM8150P (cpuinfo SM8150P)"},
      {"Qualcomm part the table lacks", machine(CORTEX_A76, {hardware(qualcomm + "SM9999")}),
       "Qualcomm SM9999", "Qualcomm SM9999", "Unknown", "Qualcomm SM9999|SM9999|null|cpuinfo",
       "- Chip: Qualcomm SM9999 (cpuinfo SM9999)"},
      {"MediaTek bin", machine(CORTEX_A53, {hardware("MT6797T")}), "MediaTek Helio X25",
       "MediaTek Helio X25 (MT6797T)", "20nm", "MediaTek Helio X25|MT6797T|20|cpuinfo",
       "- Chip: MediaTek Helio X25 (cpuinfo MT6797T)"},
      {"MediaTek suffix the table lacks", machine(CORTEX_A53, {hardware("MT6771V/ZA")}),
       "MediaTek MT6771V/ZA", "MediaTek MT6771V/ZA", "12nm",
       "MediaTek MT6771V/ZA|MT6771V/ZA|12|cpuinfo",
       "- Chip: MediaTek MT6771V/ZA (cpuinfo MT6771V/ZA)"},
      {"Samsung", machine(CORTEX_A53, {hardware("SAMSUNG Exynos7420")}), "Samsung Exynos 7420",
       "Samsung Exynos 7420 (EXYNOS7420)", "14nm", "Samsung Exynos 7420|EXYNOS7420|14|cpuinfo",
       "- Chip: Samsung Exynos 7420 (cpuinfo EXYNOS7420)"},
      {"Samsung board name names nothing", machine(CORTEX_A53, {hardware("SAMSUNG M2_ATT")}),
       "ARM Cortex-A53", "ARM Cortex-A53", "Unknown", "null", ""},
      {"HiSilicon part number", machine(CORTEX_A53, {hardware("hi6250")}),
       "HiSilicon Kirin 650/655/658/659", "HiSilicon Kirin 650/655/658/659 (HI6250)", "16nm",
       "HiSilicon Kirin 650/655/658/659|HI6250|16|cpuinfo",
       "- Chip: HiSilicon Kirin 650/655/658/659 (cpuinfo HI6250)"},
      {"HiSilicon Kirin", machine(CORTEX_A53, {hardware("Hisilicon Kirin970")}),
       "HiSilicon Kirin 970", "HiSilicon Kirin 970 (KIRIN970)", "10nm",
       "HiSilicon Kirin 970|KIRIN970|10|cpuinfo", "- Chip: HiSilicon Kirin 970 (cpuinfo KIRIN970)"},
      {"Unisoc", machine(CORTEX_A53, {hardware("Unisoc ums9620")}), "Unisoc UMS9620",
       "Unisoc UMS9620", "6nm", "Unisoc UMS9620|UMS9620|6|cpuinfo",
       "- Chip: Unisoc UMS9620 (cpuinfo UMS9620)"},
      {"Pinecone", machine(CORTEX_A53, {hardware("Pinecone")}), "Pinecone Surge S1",
       "Pinecone Surge S1 (PINECONE)", "28nm", "Pinecone Surge S1|PINECONE|28|cpuinfo",
       "- Chip: Pinecone Surge S1 (cpuinfo PINECONE)"},
      {"correction by the present cores", machine(CORTEX_A53, {hardware(qualcomm + "MSM8916")}, 8),
       "Qualcomm Snapdragon 615/616", "Qualcomm Snapdragon 615/616 (MSM8939)", "28nm",
       "Qualcomm Snapdragon 615/616|MSM8939|28|cpuinfo",
       "- Chip: Qualcomm Snapdragon 615/616 (cpuinfo MSM8916, 8 present cores)"},
      {"no correction with the family's own count",
       machine(CORTEX_A53, {hardware(qualcomm + "MSM8916")}), "Qualcomm Snapdragon 410",
       "Qualcomm Snapdragon 410 (MSM8916)", "28nm", "Qualcomm Snapdragon 410|MSM8916|28|cpuinfo",
       "- Chip: Qualcomm Snapdragon 410 (cpuinfo MSM8916)"},
      {"every Raspberry Pi kernel's line names nothing: the device tree does",
       machine(CORTEX_A76,
               {hardware("BCM2835"), compatible("raspberrypi,5-model-b\\0brcm,bcm2712\\0")}),
       "Broadcom BCM2712", "Broadcom BCM2712", "16nm", "Broadcom BCM2712|BCM2712|16|device-tree",
       "- Chip: Broadcom BCM2712 (device-tree BCM2712)"},
      {"every Rockchip Android's line names nothing", machine(CORTEX_A53, {hardware("rk30board")}),
       "ARM Cortex-A53", "ARM Cortex-A53", "Unknown", "null", ""},
  };
  for (const chip_case& c : cases)
    check(c);
}

// The soc devices: Qualcomm's by number before its machine, Samsung's, the
// SMCCC identity, and the machine values that name no chip.
TEST(ArmChip, SocDevices) {
  // Where two files could name the chip they disagree on purpose: soc_id 292 beside machine SDM845
  // must give Snapdragon 835, which proves that the number was used. The part shown is the value
  // that decided, so it is 292 there, and a lower-case sdm845 is shown in upper case. A machine
  // value counts as Qualcomm's only with a matching family or vendor. An identity that is not
  // listed does not end the search: with jep106:0426:1234 in soc0, the SM8650 in soc1 still names
  // the chip.
  const chip_case cases[] = {
      {"Qualcomm machine",
       machine(KRYO_3XX_GOLD, {soc0("family", "Snapdragon"), soc0("machine", "SDM845")}),
       "Qualcomm Snapdragon 845", "Qualcomm Snapdragon 845 (SDM845)", "10nm",
       "Qualcomm Snapdragon 845|SDM845|10|soc", "- Chip: Qualcomm Snapdragon 845 (soc SDM845)"},
      {"Qualcomm number alone",
       machine(KRYO_3XX_GOLD, {soc0("soc_id", "321"), soc0("vendor", "Qualcomm")}),
       "Qualcomm Snapdragon 845", "Qualcomm Snapdragon 845 (321)", "10nm",
       "Qualcomm Snapdragon 845|321|10|soc", "- Chip: Qualcomm Snapdragon 845 (soc 321)"},
      {"Qualcomm number before its machine",
       machine(KRYO_3XX_GOLD,
               {soc0("family", "Snapdragon"), soc0("machine", "SDM845"), soc0("soc_id", "292")}),
       "Qualcomm Snapdragon 835", "Qualcomm Snapdragon 835 (292)", "10nm",
       "Qualcomm Snapdragon 835|292|10|soc", "- Chip: Qualcomm Snapdragon 835 (soc 292)"},
      {"machine in lower case",
       machine(KRYO_3XX_GOLD, {soc0("family", "Snapdragon"), soc0("machine", "sdm845")}),
       "Qualcomm Snapdragon 845", "Qualcomm Snapdragon 845 (SDM845)", "10nm",
       "Qualcomm Snapdragon 845|SDM845|10|soc", "- Chip: Qualcomm Snapdragon 845 (soc SDM845)"},
      {"a machine without Qualcomm's family or vendor names nothing",
       machine(CORTEX_A76, {soc0("family", "Acme"), soc0("machine", "SDM845")}), "ARM Cortex-A76",
       "ARM Cortex-A76", "Unknown", "null", ""},
      {"Samsung chip id",
       machine(CORTEX_A76, {soc0("family", "Samsung Exynos"), soc0("soc_id", "EXYNOS2200")}),
       "Samsung Exynos 2200", "Samsung Exynos 2200 (EXYNOS2200)", "4nm",
       "Samsung Exynos 2200|EXYNOS2200|4|soc", "- Chip: Samsung Exynos 2200 (soc EXYNOS2200)"},
      {"Samsung vendor machine's EXYNOS word",
       machine(CORTEX_A53, {soc0("family", "Samsung Exynos"),
                            soc0("machine", "Samsung STARLTE board based on EXYNOS7420")}),
       "Samsung Exynos 7420", "Samsung Exynos 7420 (EXYNOS7420)", "14nm",
       "Samsung Exynos 7420|EXYNOS7420|14|soc", "- Chip: Samsung Exynos 7420 (soc EXYNOS7420)"},
      {"Google's chip through Samsung's driver",
       machine(CORTEX_A76, {soc0("family", "Samsung Exynos"), soc0("soc_id", "GS101")}),
       "Google Tensor G1", "Google Tensor G1 (GS101)", "5nm", "Google Tensor G1|GS101|5|soc",
       "- Chip: Google Tensor G1 (soc GS101)"},
      {"the board's model where a driver leaves machine unset",
       machine(CORTEX_A76, {soc0("family", "Samsung Exynos"), soc0("machine", "Google Spherion")}),
       "ARM Cortex-A76", "ARM Cortex-A76", "Unknown", "null", ""},
      {"SMCCC identity of the table",
       machine(CORTEX_A76, {soc0("family", "jep106:0426"), soc0("soc_id", "jep106:0426:8195")}),
       "MediaTek MT8195", "MediaTek MT8195 (jep106:0426:8195)", "6nm",
       "MediaTek MT8195|jep106:0426:8195|6|soc", "- Chip: MediaTek MT8195 (soc jep106:0426:8195)"},
      {"SMCCC identity the table lacks names nothing",
       machine(CORTEX_A76, {soc0("family", "jep106:0426"), soc0("soc_id", "jep106:0426:1234")}),
       "ARM Cortex-A76", "ARM Cortex-A76", "Unknown", "null", ""},
      {"a later soc device",
       machine(CORTEX_A76, {soc0("family", "jep106:0426"), soc0("soc_id", "jep106:0426:1234"),
                            "  file /sys/devices/soc1/family: Snapdragon",
                            "  file /sys/devices/soc1/machine: SM8650"}),
       "Qualcomm Snapdragon 8 Gen 3", "Qualcomm Snapdragon 8 Gen 3 (SM8650)", "4nm",
       "Qualcomm Snapdragon 8 Gen 3|SM8650|4|soc",
       "- Chip: Qualcomm Snapdragon 8 Gen 3 (soc SM8650)"},
      {"Qualcomm machine the table lacks",
       machine(CORTEX_A76, {soc0("family", "Snapdragon"), soc0("machine", "SM9999")}),
       "Qualcomm SM9999", "Qualcomm SM9999", "Unknown", "Qualcomm SM9999|SM9999|null|soc",
       "- Chip: Qualcomm SM9999 (soc SM9999)"},
  };
  for (const chip_case& c : cases)
    check(c);
}

// The order of the sources, each finished before the next, and what names a
// machine where none of them names a chip of the table.
TEST(ArmChip, SourcesInTheirOrder) {
  // The short name loses the " @ 3.0GHz" ending and the full name keeps it. This source gives
  // neither a part nor a process.
  const std::string smbios = "  smbios processor version: Made Up Server 9 @ 3.0GHz";
  const std::string x1e = compatible("lenovo,yoga-slim7x\\0qcom,x1e80100\\0");
  // Each order case gives its sources different chips, so the name alone shows which source won:
  // MT6797T, SDM845 and X1E80100 stand for the Hardware line, soc0 and the device tree. With ORYON
  // cores the device tree still wins, giving X Elite where the core alone gives plain Snapdragon
  // X. Unlisted parts wait until the sources have been searched for a listed chip, so SM9999 in
  // the Hardware line loses to the device tree. An unlisted device-tree entry can still name the
  // machine, as rk9999 does, but "acme,board" cannot.
  const chip_case cases[] = {
      {"SMBIOS before all", machine(CORTEX_A76, {smbios, hardware("MT6797T"), x1e}),
       "Made Up Server 9", "Made Up Server 9 @ 3.0GHz", "Unknown",
       "Made Up Server 9|null|null|smbios", "- Chip: Made Up Server 9 (smbios)"},
      {"the Hardware line before the soc devices",
       machine(CORTEX_A76,
               {hardware("MT6797T"), soc0("family", "Snapdragon"), soc0("machine", "SDM845"), x1e}),
       "MediaTek Helio X25", "MediaTek Helio X25 (MT6797T)", "20nm",
       "MediaTek Helio X25|MT6797T|20|cpuinfo", "- Chip: MediaTek Helio X25 (cpuinfo MT6797T)"},
      {"the soc devices before the device tree",
       machine(CORTEX_A76, {soc0("family", "Snapdragon"), soc0("machine", "SDM845"), x1e}),
       "Qualcomm Snapdragon 845", "Qualcomm Snapdragon 845 (SDM845)", "10nm",
       "Qualcomm Snapdragon 845|SDM845|10|soc", "- Chip: Qualcomm Snapdragon 845 (soc SDM845)"},
      {"the device tree's chip loses its part suffix", machine(ORYON, {x1e}, 12),
       "Qualcomm Snapdragon X Elite", "Qualcomm Snapdragon X Elite (X1E80100)", "4nm",
       "Qualcomm Snapdragon X Elite|X1E80100|4|device-tree",
       "- Chip: Qualcomm Snapdragon X Elite (device-tree X1E80100)"},
      {"a listed chip of a later source before an unlisted part of an earlier",
       machine(CORTEX_A76, {hardware("Qualcomm Technologies, Inc SM9999"), x1e}),
       "Qualcomm Snapdragon X Elite", "Qualcomm Snapdragon X Elite (X1E80100)", "4nm",
       "Qualcomm Snapdragon X Elite|X1E80100|4|device-tree",
       "- Chip: Qualcomm Snapdragon X Elite (device-tree X1E80100)"},
      {"the chip of the largest core", machine(ORYON, {compatible("acme,board\\0")}),
       "Qualcomm Snapdragon X", "Qualcomm Snapdragon X", "4nm", "Qualcomm Snapdragon X|null|4|core",
       "- Chip: Qualcomm Snapdragon X (core)"},
      {"the last device-tree entry",
       machine(CORTEX_A76, {compatible("acme,board\\0rockchip,rk9999\\0")}), "Rockchip RK9999",
       "Rockchip RK9999", "Unknown", "Rockchip RK9999|RK9999|null|device-tree",
       "- Chip: Rockchip RK9999 (device-tree RK9999)"},
      {"a Qualcomm vendor tree's board types skipped",
       machine(CORTEX_A76, {compatible("qcom,kona-mtp\\0qcom,kona\\0qcom,mtp\\0")}),
       "Qualcomm Snapdragon 865/865+/870", "Qualcomm Snapdragon 865/865+/870 (KONA)", "7nm",
       "Qualcomm Snapdragon 865/865+/870|KONA|7|device-tree",
       "- Chip: Qualcomm Snapdragon 865/865+/870 (device-tree KONA)"},
      {"a Galaxy S22 tree's internal number",
       machine(CORTEX_A76, {compatible("samsung,armv8\\0samsung,s5e9925\\0")}),
       "Samsung Exynos 2200", "Samsung Exynos 2200 (S5E9925)", "4nm",
       "Samsung Exynos 2200|S5E9925|4|device-tree",
       "- Chip: Samsung Exynos 2200 (device-tree S5E9925)"},
      {"the maker and the largest core", machine(CORTEX_A76, {}), "ARM Cortex-A76",
       "ARM Cortex-A76", "Unknown", "null", ""},
  };
  for (const chip_case& c : cases)
    check(c);
}

// A part longer than 24 characters is unusable, for the Name as for the
// --full-cpu-name form: the next source is asked. 24 characters still name.
TEST(ArmChip, PartsLongerThan24CharactersAreUnusable) {
  const std::string v18(18, 'V'), v19(19, 'V');    // "MT6771" + 18 = 24 characters
  const std::string mt22(22, '7'), mt23(23, '7');  // "MT" + 22 = 24
  const std::string soc = soc0("family", "Snapdragon");
  // The cases work at the edge of the limit. MT6771 with 18 more characters is used whole and
  // still gets the 12nm of its family; with 19 it is refused altogether, not shortened to MT6771,
  // and soc0 names the chip. Where no other source is left, as for MT9999 with 19 more characters,
  // the result is the plain core name with no chip at all.
  const chip_case cases[] = {
      {"Hardware part of 24", machine(CORTEX_A53, {hardware("MT6771" + v18)}),
       "MediaTek MT6771VVVVVVVVVVVVVVVVVV", "MediaTek MT6771VVVVVVVVVVVVVVVVVV", "12nm",
       "MediaTek MT6771VVVVVVVVVVVVVVVVVV|MT6771VVVVVVVVVVVVVVVVVV|12|cpuinfo",
       "- Chip: MediaTek MT6771VVVVVVVVVVVVVVVVVV (cpuinfo MT6771VVVVVVVVVVVVVVVVVV)"},
      {"Hardware part of 25: the soc device names the chip",
       machine(CORTEX_A53, {hardware("MT6771" + v19), soc, soc0("machine", "SDM845")}),
       "Qualcomm Snapdragon 845", "Qualcomm Snapdragon 845 (SDM845)", "10nm",
       "Qualcomm Snapdragon 845|SDM845|10|soc", "- Chip: Qualcomm Snapdragon 845 (soc SDM845)"},
      {"soc machine of 25 the table lacks: the device tree names the chip",
       machine(CORTEX_A76,
               {soc, soc0("machine", "SM" + mt23 + "P"), compatible("brcm,bcm2712\\0")}),
       "Broadcom BCM2712", "Broadcom BCM2712", "16nm", "Broadcom BCM2712|BCM2712|16|device-tree",
       "- Chip: Broadcom BCM2712 (device-tree BCM2712)"},
      {"last device-tree entry of 24",
       machine(CORTEX_A76, {compatible("mediatek,mt" + mt22 + "\\0")}),
       "MediaTek MT7777777777777777777777", "MediaTek MT7777777777777777777777", "Unknown",
       "MediaTek MT7777777777777777777777|MT7777777777777777777777|null|device-tree",
       "- Chip: MediaTek MT7777777777777777777777 (device-tree MT7777777777777777777777)"},
      {"unlisted Hardware part of 25: the maker and the core",
       machine(CORTEX_A53, {hardware("MT9999" + v19)}), "ARM Cortex-A53", "ARM Cortex-A53",
       "Unknown", "null", ""},
      {"last device-tree entry of 25: the maker and the core",
       machine(CORTEX_A76, {compatible("mediatek,mt" + mt23 + "\\0")}), "ARM Cortex-A76",
       "ARM Cortex-A76", "Unknown", "null", ""},
  };
  for (const chip_case& c : cases)
    check(c);
}

// Hardware lines and soc files no kernel should write: empty, 4 KiB long,
// escapes, NUL bytes, a chip the table lacks. Nothing breaks, every output is
// printable, and the device tree after them names the chip where the value is
// unusable.
TEST(ArmChip, HostileNames) {
  const char* pi5_chip = "Broadcom BCM2712";
  // Each value has two expected names because the rules differ: a Hardware line may start with a
  // part and go on, while a soc machine is taken whole. The 7 characters of MSM8998 and 4089 more
  // make 4096. A usable part ahead of a NUL byte is not cut out: "SDM845\\0SM8650" is refused as a
  // whole. The backslash value decodes to plain backslashes and letters, with no control byte in
  // it.
  const struct {
    const char* what;
    std::string escaped;     // as the dump writes it
    const char* hardware;    // the Name with it in a Hardware line, a Pi 5 device tree after it
    const char* soc_device;  // the Name with it in soc0's files
  } values[] = {
      {"empty", "", pi5_chip, pi5_chip},
      {"4 KiB", std::string(4096, 'A'), pi5_chip, pi5_chip},
      // The Qualcomm rule drops what follows a part; a soc machine is the part.
      {"4 KiB of a part", "MSM8998" + std::string(4089, 'X'), "Qualcomm Snapdragon 835", pi5_chip},
      {"escape sequences", "\\x1B[31mSM8650\\x1B[0m\\x1B]0;title\\x07", pi5_chip, pi5_chip},
      {"NUL bytes", "\\0\\0MSM8998\\0", pi5_chip, pi5_chip},
      {"a part before a NUL byte", "SDM845\\0SM8650", pi5_chip, pi5_chip},
      {"a part before a byte past ASCII", "SDM845\\xFF", pi5_chip, pi5_chip},
      {"bytes past ASCII", "\\xC3\\xA9\\xFF\\xFE", pi5_chip, pi5_chip},
      {"backslashes", "\\\\n\\\\x1B", pi5_chip, pi5_chip},
  };
  // Added to every machine of the loop as the last source. The name "Broadcom BCM2712" therefore
  // shows that the bad value was passed over and that the search went on after it.
  const std::string pi5 = compatible("raspberrypi,5-model-b\\0brcm,bcm2712\\0");
  for (const auto& v : values) {
    SCOPED_TRACE(v.what);
    // Five ways for one value to reach the program: a bare Hardware line, one behind the Qualcomm
    // prefix, all the soc0 files at once, and soc0 under a Qualcomm and then a Samsung family. The
    // last two are needed because a fixed family brings that maker's rules to bear on the value,
    // which a broken family would not. Nine values make 45 machines and 180 runs.
    const struct {
      std::vector<std::string> system;
      const char* name;
    } machines[] = {
        {{hardware(v.escaped), pi5}, v.hardware},
        {{hardware("Qualcomm Technologies, Inc " + v.escaped), pi5}, v.hardware},
        {{soc0("family", v.escaped), soc0("machine", v.escaped), soc0("soc_id", v.escaped),
          soc0("vendor", v.escaped), soc0("revision", v.escaped), pi5},
         v.soc_device},
        {{soc0("family", "Snapdragon"), soc0("machine", v.escaped), soc0("soc_id", v.escaped), pi5},
         v.soc_device},
        {{soc0("family", "Samsung Exynos"), soc0("machine", v.escaped), soc0("soc_id", v.escaped),
          pi5},
         v.soc_device},
    };
    for (const auto& m : machines) {
      // Cut to 60 characters to keep the 4 KiB values out of the failure messages. front() is
      // valid because every machine here has at least two lines.
      SCOPED_TRACE(m.system.front().substr(0, 60));
      const chip_view view = view_of(machine(CORTEX_A76, m.system));
      EXPECT_EQ(view.name, m.name);
      EXPECT_TRUE(printable(view.all_output)) << view.all_output;
    }
  }
  // A chip the table lacks: named as its maker's part where the rules know
  // the maker, printably.
  const chip_view unknown =
      view_of(machine(CORTEX_A76, {hardware("Qualcomm Technologies, Inc SM9999\\x1B[0m"), pi5}));
  // The device tree names a listed chip, which goes before an unlisted part such as SM9999, so the
  // Hardware line does not decide the name.
  EXPECT_EQ(unknown.name, "Broadcom BCM2712");
  // The entries are escape sequences around a comma, an empty string, a lone comma, and a vendor
  // with nothing after it. None names a chip and there is no other source, so the core's name is
  // expected.
  const chip_view bad_dt =
      view_of(machine(CORTEX_A76, {compatible("\\x1B[2J,\\x1B[2J\\0\\0,\\0acme,\\0")}));
  EXPECT_EQ(bad_dt.name, "ARM Cortex-A76");
  EXPECT_TRUE(printable(bad_dt.all_output)) << bad_dt.all_output;
}

// The recorded machines: the GB10 named by its SMCCC identity (MediaTek's, who
// made its CPU die), the Kunpeng by the chip of its cores; the Pixel 8 and the
// Neoverse N2 carry no source of a chip and read their cores as before.
TEST(ArmChip, RecordedMachines) {
  // The empty braces in each case fill the unused machine member. The trace uses the dump's file
  // name, so the first text of a case only serves the reader.
  const struct {
    const char* dump;
    chip_case expected;
  } cases[] = {
      {"aarch64-nvidia-gb10.dump",
       {"GB10",
        {},
        "NVIDIA GB10",
        "NVIDIA GB10 (jep106:0426:8901)",
        "3nm",
        "NVIDIA GB10|jep106:0426:8901|3|soc",
        "- Chip: NVIDIA GB10 (soc jep106:0426:8901)"}},
      {"aarch64-kunpeng-920-2s.dump",
       {"Kunpeng",
        {},
        "HiSilicon Kunpeng 920",
        "HiSilicon Kunpeng 920",
        "7nm",
        "HiSilicon Kunpeng 920|null|7|core",
        "- Chip: HiSilicon Kunpeng 920 (core)"}},
      {"aarch64-pixel-8.dump",
       {"Pixel 8", {}, "ARM Cortex-X3", "ARM Cortex-X3", "Unknown", "null", ""}},
      {"aarch64-neoverse-n2-regs.dump",
       {"Neoverse N2", {}, "ARM Neoverse-N2", "ARM Neoverse-N2", "Unknown", "null", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dump);
    // The macro provides the variable dump, which the next line passes on as the path.
    WAFERTOP_REQUIRE_AARCH64_FIXTURE(dump, c.dump);
    expect_view(view_of_dump(dump), c.expected);
  }
}

// Our own small dumps of each kind of source, as their whole reports show
// them (tests/data/aarch64; the whole reports are compared by ArmWholeReport).
TEST(ArmChip, DumpsOfEachSource) {
  // These dumps cover the device tree, soc0 and the Hardware line. Two of them pass over an
  // earlier source first: the Pi 5's BCM2835 line and the Jetson's own soc0 name nothing, so their
  // device trees decide.
  const struct {
    const char* dump;
    chip_case expected;
  } cases[] = {
      {"apple-m1-macbook-air.dump",
       {"M1 laptop's device tree",
        {},
        "Apple M1",
        "Apple M1 (T8103)",
        "5nm",
        "Apple M1|T8103|5|device-tree",
        "- Chip: Apple M1 (device-tree T8103)"}},
      {"raspberry-pi-5.dump",
       {"BCM2835 Hardware line, then the device tree",
        {},
        "Broadcom BCM2712",
        "Broadcom BCM2712",
        "16nm",
        "Broadcom BCM2712|BCM2712|16|device-tree",
        "- Chip: Broadcom BCM2712 (device-tree BCM2712)"}},
      {"qualcomm-snapdragon-845-phone.dump",
       {"Qualcomm soc0",
        {},
        "Qualcomm Snapdragon 845",
        "Qualcomm Snapdragon 845 (321)",
        "10nm",
        "Qualcomm Snapdragon 845|321|10|soc",
        "- Chip: Qualcomm Snapdragon 845 (soc 321)"}},
      {"samsung-galaxy-s20-exynos-990.dump",
       {"Samsung soc0",
        {},
        "Samsung Exynos 990",
        "Samsung Exynos 990 (EXYNOS990)",
        "7nm",
        "Samsung Exynos 990|EXYNOS990|7|soc",
        "- Chip: Samsung Exynos 990 (soc EXYNOS990)"}},
      {"mediatek-mt8195-chromebook.dump",
       {"SMCCC",
        {},
        "MediaTek MT8195",
        "MediaTek MT8195 (jep106:0426:8195)",
        "6nm",
        "MediaTek MT8195|jep106:0426:8195|6|soc",
        "- Chip: MediaTek MT8195 (soc jep106:0426:8195)"}},
      {"samsung-galaxy-s7-exynos-8890.dump",
       {"Hardware line of an old kernel",
        {},
        "Samsung Exynos 8890",
        "Samsung Exynos 8890 (EXYNOS8890)",
        "14nm",
        "Samsung Exynos 8890|EXYNOS8890|14|cpuinfo",
        "- Chip: Samsung Exynos 8890 (cpuinfo EXYNOS8890)"}},
      {"snapdragon-x-elite-laptop.dump",
       {"X Elite's device tree",
        {},
        "Qualcomm Snapdragon X Elite",
        "Qualcomm Snapdragon X Elite (X1E80100)",
        "4nm",
        "Qualcomm Snapdragon X Elite|X1E80100|4|device-tree",
        "- Chip: Qualcomm Snapdragon X Elite (device-tree X1E80100)"}},
      {"hostile-chip-names.dump",
       {"escapes, NUL bytes and 4 KiB in the Hardware line and the soc files",
        {},
        "Broadcom BCM2712",
        "Broadcom BCM2712",
        "16nm",
        "Broadcom BCM2712|BCM2712|16|device-tree",
        "- Chip: Broadcom BCM2712 (device-tree BCM2712)"}},
      {"nvidia-jetson-orin-nano.dump",
       {"Tegra's own soc0 names nothing: the device tree does",
        {},
        "NVIDIA Orin",
        "NVIDIA Orin (TEGRA234)",
        "8nm",
        "NVIDIA Orin|TEGRA234|8|device-tree",
        "- Chip: NVIDIA Orin (device-tree TEGRA234)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dump);
    const chip_view v = view_of_dump(test_data(std::string("aarch64/") + c.dump));
    expect_view(v, c.expected);
    // Matters most for hostile-chip-names.dump, whose correct chip name alone would not show that
    // no raw bytes reached the other output.
    EXPECT_TRUE(printable(v.all_output));
  }
}

}  // namespace
}  // namespace wafertop::test
