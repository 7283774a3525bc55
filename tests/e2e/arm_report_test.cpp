/*
 * Builds AArch64 machines as dump text, replays each through the program and compares what comes
 * out with tables of expected values. Most tests go through one helper, which runs the same dump
 * once as a report and once as JSON and hands back both, parsed, so that a row can check the two
 * against each other. The tests share no state: a row makes its own machine, changes a few of its
 * lines and replays it. Expected values are kept as the text the program prints, so spelling and
 * rounding are checked along with the value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/arm_machine.hpp"
#include "support/json.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

// The report and JSON of made-up AArch64 machines, replayed from dumps: what
// names the machine, its process, clock, cores, caches, SIMD and peak.
namespace wafertop::test {
namespace {

// A MIDR holds, from the top, the implementer (8 bits), variant (4), architecture (4), part (12)
// and revision (4). 0x414FD0B1 is thus implementer 0x41, variant 4, architecture 0xF, part 0xD0B
// and revision 1, which is written r4p1. The tables below rely on this layout wherever they give a
// bare number.
constexpr uint32_t CORTEX_A76 = 0x414FD0B1;  // r4p1, as a Raspberry Pi 5 reads
constexpr uint32_t NEOVERSE_V1 = 0x411FD401;
constexpr uint32_t NEOVERSE_N1 = 0x413FD0C1;
constexpr uint32_t A64FX = 0x461F0010;

// The exact text for MIDR 0x410FD990: part 0xD99 is its bits 4 to 15 and variant 0x0 its bits 20
// to 23. Tests compare the whole of stderr with it, so a second copy or a stray line fails them
// too.
const std::string UNKNOWN_PART_ERROR =
    "[ERROR]: Unknown ARM part detected: implementer 0x41, part 0xD99, variant 0x0\n"
    "Please, create a new issue with this error message and the output of 'wafertop --debug' on "
    "https://wafertop.invalid/issues\n";

// Both runs of one machine with their parsed forms: lines comes from the report's stdout, by label
// with its colon, and json from the other run's stdout. The raw results stay, for tests that look
// at stderr or the signal.
struct replayed {
  process_result report, json_run;
  std::map<std::string, std::string> lines;
  json_value json;
};

// Replays the machine twice from one dump, with the same options, adding --json for the second
// run. The checks here do not stop the caller: after a failed run it goes on with whatever was
// parsed. Callers that read a line with at() need the label to be there, since std::map throws on
// a missing one and that ends the test.
replayed replay_machine(const arm_machine& m, const std::vector<std::string>& options = {}) {
  const dump_file dump(m.text());
  replayed r;
  std::vector<std::string> args{dump.path()};
  args.insert(args.end(), options.begin(), options.end());
  r.report = replay(args);
  args.push_back("--json");
  r.json_run = replay(args);
  r.lines = report_values(r.report.out);
  std::string error;
  // On a parse failure json keeps its default value and error says why; the check on error below
  // is what reports it, along with the text that would not parse.
  if (auto v = parse_json(r.json_run.out, &error)) r.json = *v;
  EXPECT_EQ(r.report.status, 0) << r.report.err;
  EXPECT_EQ(r.json_run.status, 0) << r.json_run.err;
  EXPECT_TRUE(error.empty()) << error << "\n" << r.json_run.out;
  return r;
}

// Turns a value into the text the tables hold, so one const char* column can expect a number, a
// boolean or null. Null and booleans are spelled out here; other kinds give their own text, so a
// peak is compared digit for digit as "153600000000" with no rounding through a double.
std::string json_text(const json_value& v) {
  switch (v.kind) {
    case json_value::NUL:
      return "null";
    case json_value::BOOLEAN:
      return v.boolean ? "true" : "false";
    default:
      return v.text;
  }
}

// What the MIDR names: the microarchitecture, the Name, the JSON vendor, and
// an error (with the request line, once whatever the output) for an unknown
// part only.
TEST(ArmReport, WhatTheMidrNames) {
  // Only a part missing from a known maker's list counts as an error. Implementer 0 (0x000F0510)
  // and Apple's part 0 (0x610F0000) also give an Unknown microarchitecture, yet must leave stderr
  // empty, so error cannot be worked out from uarch and has its own column.
  const struct {
    uint32_t midr;
    const char* uarch;
    const char* name;
    const char* technology;
    const char* vendor;
    bool error;
  } cases[] = {
      {CORTEX_A76, "Cortex-A76", "ARM Cortex-A76", "Unknown", "ARM", false},
      {NEOVERSE_V1, "Neoverse-V1", "ARM Neoverse-V1", "Unknown", "ARM", false},
      {0x410FD990, "Unknown", "ARM", "Unknown", "ARM", true},           // a part the table lacks
      {0x000F0510, "Unknown", "Unknown", "Unknown", "Unknown", false},  // an emulator
      {0x610F0000, "Unknown", "Apple (virtual)", "Unknown", "Apple", false},
      {0x610F0290, "Firestorm", "Apple M1 Max", "5nm", "Apple", false},
      {A64FX, "A64FX", "Fujitsu A64FX", "7nm", "Fujitsu", false},
      {0xC00FAC30, "Ampere-1", "Ampere AmpereOne", "5nm", "Ampere", false},
      {0x430F0A10, "ThunderX", "Cavium ThunderX", "28nm", "Cavium", false},
      {0x511F0011, "Oryon", "Qualcomm Snapdragon X", "4nm", "Qualcomm", false},
      {0x513F0011, "Oryon (2nd gen)", "Qualcomm Snapdragon 8 Elite", "3nm", "Qualcomm", false},
      {0x6D0FD490, "Neoverse-N2", "Microsoft Azure Cobalt 100", "Unknown", "Microsoft", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(midr_file_text(c.midr));
    // No system lines are given, so neither SMBIOS nor a device tree can name the machine and what
    // is printed follows from the MIDR alone. That is also why the JSON name equals the report's
    // Name here.
    const replayed r = replay_machine(uniform_arm_machine(4, c.midr, 2000000));
    EXPECT_EQ(r.lines.at("Microarchitecture:"), c.uarch);
    EXPECT_EQ(r.lines.at("Name:"), c.name);
    EXPECT_EQ(r.lines.at("Technology:"), c.technology);
    // JSON says null where the part is unknown, as on x86, and so does its
    // kind's type.
    if (std::string_view(c.uarch) == "Unknown") {
      EXPECT_TRUE(r.json["microarchitecture"].is_null());
      EXPECT_TRUE(r.json["core_types"].items.at(0)["type"].is_null());
    } else {
      EXPECT_EQ(r.json["microarchitecture"].text, c.uarch);
      EXPECT_EQ(r.json["core_types"].items.at(0)["type"].text, c.uarch);
    }
    EXPECT_EQ(r.json["name"].text, c.name);
    EXPECT_EQ(r.json["vendor"].text, c.vendor);
    EXPECT_EQ(r.json["architecture"].text, "aarch64");
    const std::string error = c.error ? UNKNOWN_PART_ERROR : "";
    // Four processors carry the unknown part, but the message is expected once, and the same on
    // stderr for the report and for JSON. Stdout stays valid JSON, as the helper has already
    // parsed it.
    EXPECT_EQ(r.report.err, error);
    EXPECT_EQ(r.json_run.err, error);
  }
}

TEST(ArmReport, UnknownPartReportedOncePerPartWhateverTheOutput) {
  // Two kinds of core the table lacks, each met on several processors.
  arm_machine m = uniform_arm_machine(4, 0x410FD990, 2000000);
  // The uniform MIDR lines go first, so that each processor ends up with just the one added below.
  // Processors 0 and 1 then read part 0xD99, and 2 and 3 part 0xD9A.
  m.drop_lines("midr_el1");
  for (std::size_t n = 0; n < 4; ++n)
    m.cpu_file(n, "regs/identification/midr_el1", midr_file_text(n < 2 ? 0x410FD990 : 0x410FD9A0));
  const dump_file dump(m.text());
  // One message per part, in the order the processors meet them: 0xD99 from processor 0, then
  // 0xD9A from processor 2. Four messages would mean one per processor, and a single one would
  // mean the second part was lost.
  const std::string both =
      UNKNOWN_PART_ERROR +
      "[ERROR]: Unknown ARM part detected: implementer 0x41, part 0xD9A, variant 0x0\n"
      "Please, create a new issue with this error message and the output of 'wafertop --debug' on "
      "https://wafertop.invalid/issues\n";
  // The four combinations of --json and --verbose, including neither. Replayed directly because
  // the comparison is about stderr, which the shared helper would run with --json as well.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--json"}, {"--verbose"}, {"--json", "--verbose"}}) {
    std::vector<std::string> args{dump.path()};
    args.insert(args.end(), options.begin(), options.end());
    const process_result r = replay(args);
    SCOPED_TRACE(args.size() > 1 ? args[1] : "report");
    EXPECT_EQ(r.status, 0);
    std::string err = r.err;
    // --verbose may say more, but the errors stand once each, in order.
    const std::string warning = "[WARNING]: get_terminal_size: ioctl TIOCGWINSZ failed\n";
    // The replay may have no terminal to ask for its size, and then this warning comes first. It
    // is removed only from the start and only once, so any other extra text still fails the
    // comparison.
    if (err.starts_with(warning)) err.erase(0, warning.size());
    EXPECT_EQ(err, both);
  }
}

// The Name's order: the SMBIOS processor version, a chip of the device-tree
// table, the chip of the largest core, a chip the table lacks, and the maker
// with the microarchitecture. The Technology of what named the machine.
TEST(ArmReport, NameOrderAndTechnology) {
  // Technology does not simply follow the Name. "AWS Graviton3" gives 5nm on a Neoverse-V1, but
  // Unknown on a Neoverse-N1, and a V1 with no such name is Unknown too: name and core must agree.
  // "Made Up Server 9" on an A64FX still gives the 7nm of the core's chip, not the 16nm of the
  // BCM2712 in its device tree. In the strings, \\0 reaches the dump as a backslash and a 0, the
  // escape for the NUL that ends each compatible entry.
  const struct {
    const char* what;
    uint32_t midr;
    std::vector<std::string> system;
    const char* name;
    const char* full_name;  // with --full-cpu-name
    const char* technology;
  } cases[] = {
      {"SMBIOS server whose core is its own",
       NEOVERSE_V1,
       {"  smbios processor version: AWS Graviton3 CPU @ 2.6GHz"},
       "AWS Graviton3",
       "AWS Graviton3 CPU @ 2.6GHz",
       "5nm"},
      {"SMBIOS server with another core",
       NEOVERSE_N1,
       {"  smbios processor version: AWS Graviton3 CPU @ 2.6GHz"},
       "AWS Graviton3",
       "AWS Graviton3 CPU @ 2.6GHz",
       "Unknown"},
      {"SMBIOS marks removed",
       NEOVERSE_N1,
       {"  smbios processor version: Ampere(R) Altra(R) Processor Q80-30"},
       "Ampere Altra Processor Q80-30",
       "Ampere(R) Altra(R) Processor Q80-30",
       "7nm"},
      {"SMBIOS before the device tree and the core's chip",
       A64FX,
       {"  smbios processor version: Made Up Server 9",
        "  file /proc/device-tree/compatible: brcm,bcm2712\\0"},
       "Made Up Server 9",
       "Made Up Server 9",
       "7nm"},
      {"SMBIOS placeholder ignored",
       CORTEX_A76,
       {"  smbios processor version: Not Specified",
        "  file /proc/device-tree/compatible: raspberrypi,5-model-b\\0brcm,bcm2712\\0"},
       "Broadcom BCM2712",
       "Broadcom BCM2712",
       "16nm"},
      {"SMBIOS placeholder in another case",
       NEOVERSE_V1,
       {"  smbios processor version: to be filled by o.e.m."},
       "ARM Neoverse-V1",
       "ARM Neoverse-V1",
       "Unknown"},
      {"control bytes of the SMBIOS version",
       NEOVERSE_V1,
       {"  smbios processor version: Odd\\x01Name\\x7F"},
       "Odd?Name?",
       "Odd?Name?",
       "Unknown"},
      {"device-tree chip before the core's chip",
       A64FX,
       {"  file /proc/device-tree/compatible: acme,board\\0rockchip,rk3588\\0"},
       "Rockchip RK3588",
       "Rockchip RK3588",
       "8nm"},
      {"generic platform entry skipped",
       CORTEX_A76,
       {"  file /proc/device-tree/compatible: acme,board\\0brcm,bcm2712\\0brcm,arm-platform\\0"},
       "Broadcom BCM2712",
       "Broadcom BCM2712",
       "16nm"},
      {"core's chip before a device-tree chip the table lacks",
       0x610F0290,
       {"  file /proc/device-tree/compatible: mediatek,mt9999\\0"},
       "Apple M1 Max",
       "Apple M1 Max",
       "5nm"},
      {"device-tree chip the table lacks",
       CORTEX_A76,
       {"  file /proc/device-tree/compatible: google,board\\0mediatek,mt9999\\0"},
       "MediaTek MT9999",
       "MediaTek MT9999",
       "Unknown"},
      {"device-tree entry with a control byte",
       CORTEX_A76,
       {"  file /proc/device-tree/compatible: mediatek,mt\\x01195\\0"},
       "ARM Cortex-A76",
       "ARM Cortex-A76",
       "Unknown"},
      {"maker and microarchitecture",
       NEOVERSE_V1,
       {"  file /proc/device-tree/model: Some Board\\0"},
       "ARM Neoverse-V1",
       "ARM Neoverse-V1",
       "Unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    arm_machine m = uniform_arm_machine(4, c.midr, 2000000);
    m.system = c.system;
    const replayed r = replay_machine(m);
    EXPECT_EQ(r.lines.at("Name:"), c.name);
    EXPECT_EQ(r.lines.at("Technology:"), c.technology);
    // JSON carries both names whatever the options: short_name is what the report prints by
    // default, and name is the full one. For Graviton3 these are "AWS Graviton3" and "AWS
    // Graviton3 CPU @ 2.6GHz".
    EXPECT_EQ(r.json["short_name"].text, c.name);
    EXPECT_EQ(r.json["name"].text, c.full_name);
    // A second replay, since --full-cpu-name changes which of the two names the report's Name line
    // shows.
    const replayed full = replay_machine(m, {"--full-cpu-name"});
    EXPECT_EQ(full.lines.at("Name:"), c.full_name);
  }
}

// The peak: the cores x their maximum x their FLOP/cycle; estimated where a
// figure used is.
TEST(ArmReport, PeakPerformance) {
  // A machine whose cpufreq maximum is 0, so that the only clock it has is the measured one added
  // to each processor's block. Without --measure-freq that line must go unused, which the "not
  // measured" row checks: the same dump then has no frequency and no peak.
  const auto measured = [](std::size_t n, uint32_t midr, const char* mhz) {
    arm_machine m = uniform_arm_machine(n, midr, 0);
    for (auto& block : m.cpus)
      block.push_back(std::string("  measured frequency: ") + mhz + " MHz");
    return m;
  };
  // Worked through, with cores x GHz x FLOP per cycle: the Raspberry Pi 5 is 4 x 2.4 x 16 = 153.6
  // GFLOP/s, Graviton3 64 x 2.6 x 32 = 5324.8, A64FX 48 x 2.2 x 64 = 6758.4, and the estimated row
  // 4 x 1.5 x 8 = 48. Where no peak can be given, estimated is null and not false, as there is no
  // figure to describe.
  const struct {
    const char* what;
    arm_machine machine;
    std::vector<std::string> options;
    const char* frequency;
    const char* peak;
    const char* peak_flops;
    const char* estimated;
  } cases[] = {
      {"Raspberry Pi 5",
       uniform_arm_machine(4, CORTEX_A76, 2400000),
       {},
       "2.400 GHz",
       "153.60 GFLOP/s",
       "153600000000",
       "false"},
      {"Graviton3, measured",
       measured(64, NEOVERSE_V1, "2600"),
       {"--measure-freq"},
       "2.600 GHz (measured)",
       "5.32 TFLOP/s",
       "5324800000000",
       "false"},
      {"Graviton3, not measured",
       measured(64, NEOVERSE_V1, "2600"),
       {},
       "Unknown",
       "Unknown",
       "null",
       "null"},
      {"A64FX",
       uniform_arm_machine(48, A64FX, 2200000),
       {},
       "2.200 GHz",
       "6.76 TFLOP/s",
       "6758400000000",
       "false"},
      {"an estimated figure",
       uniform_arm_machine(4, 0x410FD034, 1500000),
       {},
       "1.500 GHz",
       "48.00 GFLOP/s",
       "48000000000",
       "true"},
      {"no figure",
       uniform_arm_machine(4, 0x410FD040, 1500000),
       {},
       "1.500 GHz",
       "Unknown",
       "null",
       "null"},
      {"no clock", uniform_arm_machine(4, CORTEX_A76, 0), {}, "Unknown", "Unknown", "null", "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const replayed r = replay_machine(c.machine, c.options);
    EXPECT_EQ(r.lines.at("Max Frequency:"), c.frequency);
    EXPECT_EQ(r.lines.at("Peak Performance:"), c.peak);
    EXPECT_EQ(json_text(r.json["peak_flops"]), c.peak_flops);
    // The member has to be present even when its value is null, so presence is checked apart from
    // the value.
    ASSERT_NE(r.json.find("peak_estimated"), nullptr);
    EXPECT_EQ(json_text(r.json["peak_estimated"]), c.estimated);
  }
}

TEST(ArmReport, NoArmMembersInAnX86Json) {
  // An x86 dump must leave these members out altogether: find() gives nullptr only for an absent
  // member, so one written as null would fail as well.
  const process_result r = replay({test_data("intel-2c-no-smt.dump"), "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string error;
  const auto json = parse_json(r.out, &error);
  ASSERT_TRUE(json) << error;
  for (const char* member : {"peak_estimated", "sve_vector_bits", "sme_vector_bits", "simd"})
    EXPECT_EQ(json->find(member), nullptr) << member;
}

// The maximum of ACPI CPPC where its three files are there and not 0, else
// cpufreq's.
TEST(ArmReport, MaximumFrequencyOfAcpiCppc) {
  // The result is highest_perf x nominal_freq / nominal_perf, in MHz. All three must be usable
  // numbers above 0, since a 0 as nominal_perf would otherwise divide by zero. The last row
  // multiplies to about 1.8e19, which still fits an unsigned 64-bit integer but not a signed one,
  // and no 32-bit result; it must fall back and not wrap to some plausible clock.
  const struct {
    const char* highest;  // nullptr: the file is absent
    const char* nominal_perf;
    const char* nominal_freq;
    const char* frequency;
  } cases[] = {
      {"154", "150", "3900", "4.004 GHz"},  // 154 x 3900 / 150 = 4004
      {"100", "150", "3000", "2.000 GHz"},  // below cpufreq's: the system says so
      {"300", "300", "3000", "3.000 GHz"},
      {nullptr, "150", "3900", "2.500 GHz"},
      {"154", nullptr, "3900", "2.500 GHz"},
      {"154", "150", nullptr, "2.500 GHz"},
      {"0", "150", "3900", "2.500 GHz"},
      {"154", "0", "3900", "2.500 GHz"},
      {"154", "150", "0", "2.500 GHz"},
      {"154", "150", "lots", "2.500 GHz"},
      {"4294967295", "1", "4294967295", "2.500 GHz"},  // no clock that high
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.highest ? c.highest : "-") + " " +
                 (c.nominal_perf ? c.nominal_perf : "-") + " " +
                 (c.nominal_freq ? c.nominal_freq : "-"));
    // The cpufreq maximum of 2.5 GHz differs from the 4.004, 2 and 3 GHz that the usable CPPC rows
    // work out to, so the printed figure shows which source was taken.
    arm_machine m = uniform_arm_machine(4, NEOVERSE_N1, 2500000);
    if (c.highest) m.every_cpu_file("acpi_cppc/highest_perf", c.highest);
    if (c.nominal_perf) m.every_cpu_file("acpi_cppc/nominal_perf", c.nominal_perf);
    if (c.nominal_freq) m.every_cpu_file("acpi_cppc/nominal_freq", c.nominal_freq);
    const replayed r = replay_machine(m);
    EXPECT_EQ(r.lines.at("Max Frequency:"), c.frequency);
  }
}

// Threads, sockets and the vector lengths of SVE and SME.
TEST(ArmReport, CoresSocketsAndSimd) {
  const auto smt = [] {
    arm_machine m = uniform_arm_machine(8, NEOVERSE_N1, 2000000);
    m.drop_lines("thread_siblings_list");
    for (std::size_t n = 0; n < 8; ++n) {
      // Clearing the lowest bit gives the first thread of the pair: processor 5 gives 4, so 4 and
      // 5 both list "4-5". Eight processors thus make four cores of two threads.
      const std::size_t first = n & ~std::size_t{1};
      m.cpu_file(n, "topology/thread_siblings_list",
                 std::to_string(first) + "-" + std::to_string(first + 1));
    }
    return m;
  };
  // Processors 0-3 in one package, 4-7 in another, the second's of `second` MIDR.
  const auto two_packages = [](uint32_t second) {
    // With the same MIDR in both packages the report counts two sockets of four cores. With
    // different ones it treats the machine as a single package of mixed cores, "8 cores (4 N1 + 4
    // A76)", and leaves out both Sockets and the total.
    arm_machine m = uniform_arm_machine(8, NEOVERSE_N1, 2000000);
    m.drop_lines("package_cpus_list");
    m.drop_lines("midr_el1");
    for (std::size_t n = 0; n < 8; ++n) {
      m.cpu_file(n, "topology/package_cpus_list", n < 4 ? "0-3" : "4-7");
      m.cpu_file(n, "regs/identification/midr_el1", midr_file_text(n < 4 ? NEOVERSE_N1 : second));
    }
    return m;
  };
  // Replaces all system lines of the machine instead of adding to them, so a row shows everything
  // the program learns from there.
  const auto with_system = [](arm_machine m, std::vector<std::string> lines) {
    m.system = std::move(lines);
    return m;
  };
  // The second word of a hwcap line, with its leading space, for rows that set nothing in it. In
  // the rows below, bit 1 of the first word (0x2) brings NEON and bit 22 (0x400000) brings SVE;
  // SVE2 and SME2 appear only in the row whose second word is not zero. Vector lengths are dumped
  // in bytes and reported in bits, so 32 bytes read as 256.
  const std::string no_hwcap2 = " 0x0000000000000000";
  const struct {
    const char* what;
    arm_machine machine;
    std::map<std::string, std::string> lines;  // "" for a line left out
    const char* simd;
    const char* sve_bits;
    const char* sme_bits;
    const char* smt;  // supported, enabled
  } cases[] = {
      {"two threads per core",
       smt(),
       {{"Cores:", "4 cores (8 threads)"}, {"Sockets:", ""}},
       "[]",
       "null",
       "null",
       "true true"},
      {"two packages alike",
       two_packages(NEOVERSE_N1),
       {{"Sockets:", "2"}, {"Cores:", "4 cores"}, {"Cores (Total):", "8 cores"}},
       "[]",
       "null",
       "null",
       "false false"},
      {"packages of different kinds",
       two_packages(CORTEX_A76),
       {{"Sockets:", ""}, {"Cores (Total):", ""}, {"Cores:", "8 cores (4 N1 + 4 A76)"}},
       "[]",
       "null",
       "null",
       "false false"},
      {"NEON",
       with_system(uniform_arm_machine(2, CORTEX_A76, 2400000),
                   {"  hwcap: 0x0000000000000002" + no_hwcap2}),
       {{"SIMD:", "NEON"}},
       "[\"NEON\"]",
       "null",
       "null",
       "false false"},
      {"SVE of 256 bits",
       with_system(uniform_arm_machine(2, NEOVERSE_V1, 2600000),
                   {"  hwcap: 0x0000000000400002" + no_hwcap2, "  sve vector length: 32 bytes"}),
       {{"SIMD:", "NEON,SVE (256-bit)"}},
       "[\"NEON\", \"SVE\"]",
       "256",
       "null",
       "false false"},
      {"SVE without its length",
       with_system(uniform_arm_machine(2, NEOVERSE_V1, 2600000),
                   {"  hwcap: 0x0000000000400002" + no_hwcap2}),
       {{"SIMD:", "NEON,SVE"}},
       "[\"NEON\", \"SVE\"]",
       "null",
       "null",
       "false false"},
      {"SVE2 and SME2",
       with_system(uniform_arm_machine(2, 0x410FD820, 4000000),
                   {"  hwcap: 0x0000000000400002 0x0000002000800002",
                    "  sve vector length: 16 bytes", "  sme vector length: 64 bytes"}),
       {{"SIMD:", "NEON,SVE2 (128-bit),SME2 (512-bit)"}},
       "[\"NEON\", \"SVE2\", \"SME2\"]",
       "128",
       "512",
       "false false"},
      {"SME length without SME",
       with_system(uniform_arm_machine(2, 0x410FD820, 4000000),
                   {"  hwcap: 0x0000000000000002" + no_hwcap2, "  sme vector length: 64 bytes"}),
       {{"SIMD:", "NEON"}},
       "[\"NEON\"]",
       "null",
       "null",
       "false false"},
      {"no hwcap: the ID registers",
       [] {
         // With no hwcap line at all, the features have to come from the ID register in each
         // processor's block. This differs from the last row, where a hwcap of 0 is an answer in
         // itself and means no SIMD.
         arm_machine m = uniform_arm_machine(2, NEOVERSE_V1, 2600000);
         for (auto& block : m.cpus)
           block.push_back("  ID_AA64PFR0_EL1: 0x1101000110112222");  // AdvSIMD 1, SVE 1
         m.system = {"  sve vector length: 16 bytes"};
         return m;
       }(),
       {{"SIMD:", "NEON,SVE (128-bit)"}},
       "[\"NEON\", \"SVE\"]",
       "128",
       "null",
       "false false"},
      {"no SIMD",
       with_system(uniform_arm_machine(2, CORTEX_A76, 2400000),
                   {"  hwcap: 0x0000000000000000" + no_hwcap2}),
       {{"SIMD:", "No"}},
       "[]",
       "null",
       "null",
       "false false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const replayed r = replay_machine(c.machine);
    for (const auto& [label, value] : c.lines) {
      // Looked up with find() and not at(), because a row may expect the line to be missing, which
      // reads here as "".
      const auto it = r.lines.find(label);
      EXPECT_EQ(it == r.lines.end() ? "" : it->second, value) << label;
    }
    std::string simd;
    for (const json_value& v : r.json["simd"].items)
      simd += (simd.empty() ? "\"" : ", \"") + v.text + "\"";
    // The text built above is "[]" for any value without items, so the kind is checked too: a
    // machine without SIMD must give an empty array and not null.
    EXPECT_EQ(r.json["simd"].kind, json_value::ARRAY);
    EXPECT_EQ("[" + simd + "]", c.simd);
    EXPECT_EQ(json_text(r.json["sve_vector_bits"]), c.sve_bits);
    EXPECT_EQ(json_text(r.json["sme_vector_bits"]), c.sme_bits);
    EXPECT_EQ(json_text(r.json["smt"]["supported"]) + " " + json_text(r.json["smt"]["enabled"]),
              c.smt);
  }
}

// Each core type's JSON entry.
TEST(ArmReport, CoreTypeEntries) {
  // Four Cortex-A55 as processors 0 to 3 and two Cortex-A76 as 4 and 5. The big cores are numbered
  // last on purpose: the report and JSON must still put them first, so following the processor
  // numbers would fail.
  arm_machine m = uniform_arm_machine(6, CORTEX_A76, 2400000);
  m.drop_lines("midr_el1");
  m.drop_lines("cpuinfo_max_freq");
  for (std::size_t n = 0; n < 6; ++n) {
    const bool big = n >= 4;  // the big cores come last
    m.cpu_file(n, "regs/identification/midr_el1", midr_file_text(big ? CORTEX_A76 : 0x412FD050));
    m.cpu_file(n, "cpufreq/cpuinfo_max_freq", big ? "2400000" : "1800000");
    m.cpu_file(n, "cpu_capacity", big ? "1024" : "400");
  }
  // For the peak checked at the end, each kind uses its own clock and width: 2 x 2.4 x 16 = 76.8
  // and 4 x 1.8 x 8 = 57.6 GFLOP/s, together 134.4. Using the fastest clock for all six would give
  // 153.6.
  const replayed r = replay_machine(m);
  EXPECT_EQ(r.lines.at("Cores:"), "6 cores (2 A76 + 4 A55)");
  EXPECT_EQ(r.lines.at("Microarchitecture:"), "Cortex-A76 + Cortex-A55");
  const json_value& types = r.json["core_types"];
  ASSERT_EQ(types.items.size(), 2u);
  const struct {
    const char *type, *midr, *revision;
    int64_t cores, threads, mhz;
  } expected[] = {{"Cortex-A76", "0x00000000414FD0B1", "r4p1", 2, 2, 2400},
                  {"Cortex-A55", "0x00000000412FD050", "r2p0", 4, 4, 1800}};
  for (std::size_t t = 0; t < 2; ++t) {
    SCOPED_TRACE(expected[t].type);
    const json_value& e = types.items[t];
    // Compares the whole list of names, so a member that is added, dropped or moved fails here
    // even when the values below are right.
    EXPECT_EQ(e.member_names(), (std::vector<std::string>{"type", "midr", "revision", "cores",
                                                          "threads", "max_frequency_mhz"}));
    EXPECT_EQ(e["type"].text, expected[t].type);
    EXPECT_EQ(e["midr"].text, expected[t].midr);
    EXPECT_EQ(e["revision"].text, expected[t].revision);
    EXPECT_EQ(e["cores"].integer(), expected[t].cores);
    EXPECT_EQ(e["threads"].integer(), expected[t].threads);
    EXPECT_EQ(e["max_frequency_mhz"].integer(), expected[t].mhz);
  }
  // 2 x 2.4 GHz x 16 + 4 x 1.8 GHz x 8
  EXPECT_EQ(r.lines.at("Peak Performance:"), "134.40 GFLOP/s");
}

// Hostile files: no crash, no hang, and "Unknown" or the line left out.
TEST(ArmReport, HostileFiles) {
  // The same core as CORTEX_A76, spelled as /proc/cpuinfo does: variant 0x4, part 0xd0b, revision
  // 1. The doubled backslashes keep \\t and \\n as escapes inside one line of the dump.
  const std::string cpuinfo_entry =
      "CPU implementer\\t: 0x41\\nCPU architecture: 8\\nCPU variant\\t: 0x4\\nCPU part\\t: "
      "0xd0b\\nCPU revision\\t: 1\\n";
  const auto edited = [](std::function<void(arm_machine&)> edit) {
    arm_machine m = uniform_arm_machine(4, CORTEX_A76, 2400000);
    edit(m);
    return m;
  };
  // Removes the MIDR files so that the core can only be known from /proc/cpuinfo. An empty
  // argument gives no cpuinfo file at all, which is not the same as an empty one.
  const auto without_midr = [&](std::string cpuinfo) {
    return edited([cpuinfo](arm_machine& m) {
      m.drop_lines("midr_el1");
      if (!cpuinfo.empty()) m.system_file("/proc/cpuinfo", cpuinfo);
    });
  };
  // Puts the same content into one file of every processor. The slash and colon around the path
  // keep drop_lines to that very file; the old lines must go first, or a processor would have the
  // good content beside the bad.
  const auto file_of_all = [&](std::string relative, std::string content) {
    return edited([relative, content](arm_machine& m) {
      m.drop_lines("/" + relative + ":");
      m.every_cpu_file(relative, content);
    });
  };
  // A MIDR that cannot be read is not an unknown part: these rows expect Unknown values, and the
  // check on stderr in the loop expects no error message either.
  const std::map<std::string, std::string> unknown_core = {
      {"Microarchitecture:", "Unknown"}, {"Name:", "Unknown"}, {"Peak Performance:", "Unknown"}};
  const std::map<std::string, std::string> a76 = {{"Microarchitecture:", "Cortex-A76"},
                                                  {"Name:", "ARM Cortex-A76"}};
  const struct {
    const char* what;
    arm_machine machine;
    std::map<std::string, std::string> lines;  // "" for a line left out
  } cases[] = {
      {"no MIDR anywhere", without_midr(""), unknown_core},
      {"MIDR garbage", file_of_all("regs/identification/midr_el1", "lots"), unknown_core},
      {"MIDR of 0", file_of_all("regs/identification/midr_el1", "0x0000000000000000"),
       unknown_core},
      {"MIDR with a NUL byte", file_of_all("regs/identification/midr_el1", "0x414fd0b1\\0junk"),
       unknown_core},
      {"MIDR past 64 bits",
       file_of_all("regs/identification/midr_el1", "0x1000000000000000000000414fd0b1"),
       unknown_core},
      {"cpuinfo without fields",
       without_midr("processor\\t: 0\\nprocessor\\t: 1\\nBogoMIPS\\t: 1\\n"), unknown_core},
      {"cpuinfo of garbage", without_midr("\\0\\x01::::\\nprocessor: lots\\nCPU part: \\n"),
       unknown_core},
      {"cpuinfo per processor",
       without_midr("processor\\t: 0\\n" + cpuinfo_entry + "\\nprocessor\\t: 1\\n" + cpuinfo_entry +
                    "\\nprocessor\\t: 2\\n" + cpuinfo_entry + "\\nprocessor\\t: 3\\n" +
                    cpuinfo_entry),
       a76},
      {"old kernel's cpuinfo",
       without_midr(
           "Processor\\t: AArch64 Processor rev 1 (aarch64)\\nprocessor\\t: 0\\nprocessor\\t: "
           "1\\nprocessor\\t: 2\\nprocessor\\t: 3\\nFeatures\\t: fp asimd\\n" +
           cpuinfo_entry + "\\nHardware\\t: Made Up\\n"),
       {{"Microarchitecture:", "Cortex-A76"}, {"Cores:", "4 cores"}}},
      {"cache size of 0", file_of_all("cache/index2/size", "0"), {{"L2 Size:", ""}}},
      {"cache size garbage", file_of_all("cache/index2/size", "big"), {{"L2 Size:", ""}}},
      {"huge cache size",
       file_of_all("cache/index2/size", "99999999999999999999999K"),
       {{"L2 Size:", ""}}},
      {"cache size past a terabyte", file_of_all("cache/index2/size", "2048G"), {{"L2 Size:", ""}}},
      {"cache size with a NUL byte",
       file_of_all("cache/index0/size", "64\\0K"),
       {{"L1d Size:", ""}}},
      {"cache level garbage",
       file_of_all("cache/index0/level", "one"),
       {{"L1d Size:", ""}, {"L1i Size:", ""}, {"L2 Size:", ""}}},
      {"cache type unknown", file_of_all("cache/index1/type", "Trace"), {{"L1i Size:", ""}}},
      {"shared list of every CPU number",
       file_of_all("cache/index3/shared_cpu_list", "0-4294967295"),
       {{"L3 Size:", "32MB"}}},
      {"siblings of every CPU number",
       file_of_all("topology/thread_siblings_list", "0-4294967295"),
       {{"Max Frequency:", "2.400 GHz"}}},
      {"package of every CPU number",
       file_of_all("topology/package_cpus_list", "0-4294967295"),
       {{"Sockets:", ""}, {"Cores:", "4 cores"}}},
      {"CPU lists of garbage",
       edited([](arm_machine& m) {
         // A backwards range, an empty item and a letter, in the three kinds of list at once.
         // Nothing usable is left, and the processors must then count as four cores in one package
         // instead of vanishing or joining into one core.
         for (const char* f : {"topology/package_cpus_list", "topology/thread_siblings_list",
                               "cache/index3/shared_cpu_list"}) {
           m.drop_lines(std::string("/") + f + ":");
           m.every_cpu_file(f, "3-1,,x");
         }
       }),
       {{"Sockets:", ""}, {"Cores:", "4 cores"}}},
      {"capacity of 0", file_of_all("cpu_capacity", "0"), a76},
      {"capacity garbage", file_of_all("cpu_capacity", "-5"), a76},
      {"maximum of 0",
       file_of_all("cpufreq/cpuinfo_max_freq", "0"),
       {{"Max Frequency:", "Unknown"}, {"Peak Performance:", "Unknown"}}},
      {"maximum garbage",
       file_of_all("cpufreq/cpuinfo_max_freq", "2.4GHz"),
       {{"Max Frequency:", "Unknown"}, {"Peak Performance:", "Unknown"}}},
      {"maximum past 32 bits",
       file_of_all("cpufreq/cpuinfo_max_freq", "99999999999"),
       {{"Max Frequency:", "Unknown"}, {"Peak Performance:", "Unknown"}}},
      {"empty files",
       edited([](arm_machine& m) {
         // Cuts each line just after the colon, so the file is still named but has no content:
         // "size: 64K" becomes "size:". In a line without ": " find() gives npos, and adding 1
         // wraps to 0, which leaves an empty line.
         for (auto& block : m.cpus)
           for (std::string& line : block)
             line = line.substr(0, line.find(": ") + 1);
       }),
       {{"Microarchitecture:", "Unknown"},
        {"Max Frequency:", "Unknown"},
        {"L1d Size:", ""},
        {"L2 Size:", ""}}},
      {"compatible file larger than any device tree", edited([](arm_machine& m) {
         // A chip that the table knows, brcm,bcm2712, stands after the 5000 letters. The Name must
         // stay ARM Cortex-A76, which shows that an oversized file is ignored as a whole and not
         // searched for the part that makes sense.
         m.system_file("/proc/device-tree/compatible",
                       std::string(5000, 'a') + ",b\\0brcm,bcm2712");
       }),
       a76},
      {"SMBIOS version of blanks",
       edited([](arm_machine& m) { m.system.push_back("  smbios processor version: \\x20\\x20"); }),
       a76},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const replayed r = replay_machine(c.machine);
    // Signal 0 means the run was not killed, so a crash is told apart from a plain error status.
    // Stderr must be empty as well: bad files lead to Unknown or a missing line without a message.
    EXPECT_EQ(r.report.signal, 0);
    EXPECT_EQ(r.report.err, "");
    for (const auto& [label, value] : c.lines) {
      const auto it = r.lines.find(label);
      EXPECT_EQ(it == r.lines.end() ? "" : it->second, value) << label;
    }
  }
}

}  // namespace
}  // namespace wafertop::test
