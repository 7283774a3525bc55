#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli/output.hpp"
#include "support/json.hpp"
#include "support/process.hpp"
#include "support/report_json.hpp"
#include "support/text.hpp"

namespace wafertop::test {
namespace {

std::string epyc() {
  return test_data("amd-epyc-milan-kvm-15vcpu.dump");
}

// Every dump there is: the shared fixtures (when present) and our own.
std::vector<std::string> every_dump() {
  std::vector<std::string> dumps;
  for (const char* dir : {WAFERTOP_FIXTURES_DIR, WAFERTOP_TEST_DATA_DIR})
    for (const std::filesystem::path& path : dumps_in(dir))
      dumps.push_back(path.string());
  std::sort(dumps.begin(), dumps.end());
  return dumps;
}

json_value parsed(const process_result& r) {
  std::string error;
  std::optional<json_value> v = parse_json(r.out, &error);
  EXPECT_TRUE(v.has_value()) << error << "\n" << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line";
  return v.value_or(json_value{});
}

std::string without_trailing_spaces(std::string text) {
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

// The object says what the report says, line by line, on every recorded
// processor; standard error and the exit status are the report's.
TEST(JsonOutput, AgreesWithTheReportOnEveryDump) {
  const std::vector<std::string> dumps = every_dump();
  ASSERT_FALSE(dumps.empty());
  for (const std::string& dump : dumps) {
    SCOPED_TRACE(dump);
    const process_result report = replay({dump});
    const process_result json = replay({dump, "--json"});
    EXPECT_EQ(json.status, report.status);
    EXPECT_EQ(json.err, report.err);
    if (report.status != 0) {
      EXPECT_EQ(json.out, "");
      continue;
    }
    const json_value o = parsed(json);
    // The kinds of core only where there are more than one.
    std::vector<std::string> members = {"version",
                                        "architecture",
                                        "vendor",
                                        "name",
                                        "short_name",
                                        "signature",
                                        "microarchitecture",
                                        "process_nm",
                                        "hypervisor",
                                        "max_frequency_mhz",
                                        "max_frequency_source",
                                        "sockets",
                                        "cores",
                                        "threads",
                                        "cores_per_socket",
                                        "threads_per_socket",
                                        "smt",
                                        "caches",
                                        "avx",
                                        "fma",
                                        "peak_flops"};
    if (const json_value* types = o.find("core_types")) {
      EXPECT_GT(types->items.size(), 1u);
      members.insert(members.begin() + 17, "core_types");
    }
    EXPECT_EQ(o.member_names(), members);
    EXPECT_EQ(o["version"].text, "0.99");
    // The report prints the name as the brand string holds it, the object
    // without the spaces AMD strings end in.
    std::map<std::string, std::string> lines = report_values(report.out);
    EXPECT_GE(lines.size(), 10u);  // a Pentium 4 has no L1i line
    lines["Name:"] = without_trailing_spaces(lines["Name:"]);
    EXPECT_EQ(lines_from(o), lines);
    const process_result full = replay({dump, "--full-cpu-name"});
    EXPECT_EQ(without_trailing_spaces(report_values(full.out)["Name:"]), o["name"].text);
    for (const char* key : {"name", "short_name"})
      EXPECT_NE(o[key].text.back(), ' ') << key;
    // The signature is the one the debug report shows.
    const process_result debug = replay({dump, "--debug"});
    EXPECT_NE(debug.out.find("- CPUID dump: " + o["signature"]["raw"].text + "\n"),
              std::string::npos);
  }
}

// Every dump of an architecture there is: the shared fixtures (when present)
// and our own under tests/data/<architecture>.
std::vector<std::string> every_dump_of(const std::string& shared, const std::string& architecture) {
  std::vector<std::string> dumps;
  for (const std::string& dir : {shared, std::string(WAFERTOP_TEST_DATA_DIR) + "/" + architecture})
    for (const std::filesystem::path& path : dumps_in(dir))
      dumps.push_back(path.string());
  std::sort(dumps.begin(), dumps.end());
  return dumps;
}

// The same on every AArch64 and riscv64 dump: the object says what the report
// says.
TEST(JsonOutput, AgreesWithTheReportOnEveryArmAndRiscvDump) {
  const std::pair<const char*, const char*> architectures[] = {
      {WAFERTOP_AARCH64_FIXTURES_DIR, "aarch64"}, {WAFERTOP_RISCV64_FIXTURES_DIR, "riscv64"}};
  for (const auto& [shared, architecture] : architectures) {
    const std::vector<std::string> dumps = every_dump_of(shared, architecture);
    ASSERT_FALSE(dumps.empty()) << architecture;
    for (const std::string& dump : dumps) {
      SCOPED_TRACE(dump);
      const process_result report = replay({dump});
      const process_result json = replay({dump, "--json"});
      EXPECT_EQ(json.status, report.status);
      EXPECT_EQ(json.err, report.err);
      if (report.status != 0) continue;
      const json_value o = parsed(json);
      EXPECT_EQ(o["architecture"].text, architecture);
      EXPECT_EQ(lines_from(o), report_values(report.out));
    }
  }
}

// A count of caches is a positive number, or null where it is not known;
// never 0. The Pentium 4 lists no L1 instruction cache, and its L2 still has
// its own count.
TEST(JsonOutput, CacheCountsArePositiveOrNull) {
  for (const std::string& dump : every_dump()) {
    SCOPED_TRACE(dump);
    const process_result json = replay({dump, "--json"});
    if (json.status != 0) continue;
    const json_value o = parsed(json);
    for (const char* level : {"l1i", "l1d", "l2", "l3"}) {
      const json_value* entries = o["caches"].find(level);
      if (entries == nullptr) continue;
      for (const json_value& e : entries->items)
        EXPECT_TRUE(e["count"].is_null() || e["count"].integer().value_or(0) > 0) << level;
    }
  }
  const json_value p4 = parsed(replay({test_data("intel-pentium4-trace-cache.dump"), "--json"}));
  EXPECT_EQ(p4["caches"].find("l1i"), nullptr);
  EXPECT_EQ(p4["caches"]["l1d"].items.at(0)["count"].integer(), 1);
  EXPECT_EQ(p4["caches"]["l2"].items.at(0)["count"].integer(), 1);
  EXPECT_EQ(p4["caches"]["l2"].items.at(0)["size_bytes"].integer(), 1048576);
}

// Help and version first, then --debug, then --raw, then --json, then the
// report; --json takes no value and may be shortened to --j.
TEST(JsonOutput, Precedence) {
  enum output { HELP, VERSION, DEBUG, RAW, JSON, REPORT };
  struct precedence_case {
    std::vector<std::string> args;
    output want;
  };
  const std::vector<precedence_case> cases = {
      {{"--json"}, JSON},
      {{"--j"}, JSON},
      {{"--js"}, JSON},
      {{"--jso"}, JSON},
      {{"--json", "--style", "fancy", "--color", "intel", "-F", "--logo-long"}, JSON},
      {{"--json", "-v"}, JSON},
      {{"--json", "--help"}, HELP},
      {{"--json", "-V"}, VERSION},
      {{"--json", "--debug"}, DEBUG},
      {{"--debug", "--json"}, DEBUG},
      {{"--json", "--raw"}, RAW},
      {{"--raw", "--json"}, RAW},
      {{"--json=1"}, HELP},
      {{"-j"}, HELP},
      {{"--jsonx"}, HELP},
      {{"--json", "word"}, HELP},
      {{"--style", "legacy"}, REPORT},
  };
  const std::string help = replay({epyc(), "--help"}).out;
  const std::string version = replay({epyc(), "--version"}).out;
  for (const precedence_case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args{"--columns=120", "--vt", epyc()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const process_result r = replay(args);
    EXPECT_EQ(r.status, 0);
    switch (c.want) {
      case HELP:
        EXPECT_EQ(r.out, help);
        break;
      case VERSION:
        EXPECT_EQ(r.out, version);
        break;
      case DEBUG:
        EXPECT_EQ(r.out.rfind(version, 0), 0u);
        EXPECT_NE(r.out.find("- Max standard level: "), std::string::npos);
        break;
      case RAW:
        EXPECT_EQ(r.out.rfind(version, 0), 0u);
        EXPECT_NE(r.out.find("CPU 0:\n"), std::string::npos);
        break;
      case JSON:
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos);  // no colour whatever the terminal
        EXPECT_EQ(parsed(r)["vendor"].text, "AMD");
        break;
      case REPORT:
        EXPECT_NE(r.out.find("Name:"), std::string::npos);
        break;
    }
  }
}

// A vendor the program refuses ends as the report does: its error line,
// status 1, nothing on standard output.
TEST(JsonOutput, RefusedVendor) {
  std::string dump = read_file(epyc());
  const std::string amd = "0x68747541 0x444D4163 0x69746E65";    // "AuthenticAMD"
  const std::string other = "0x746E6543 0x736C7561 0x48727561";  // "CentaurHauls"
  for (std::size_t at = dump.find(amd); at != std::string::npos; at = dump.find(amd, at))
    dump.replace(at, amd.size(), other);
  const auto path = std::filesystem::temp_directory_path() / "wafertop-json-centaur.dump";
  std::ofstream(path, std::ios::binary) << dump;
  const process_result r = replay({path.string(), "--json"});
  std::filesystem::remove(path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "[ERROR]: Unknown CPU vendor: CentaurHauls\n");
}

// Four register values of the brand string leaves, least significant byte first.
std::string brand_rows(const std::string& text) {
  std::string rows;
  for (uint32_t leaf = 0; leaf < 3; ++leaf) {
    uint32_t regs[4] = {};
    for (std::size_t i = 0; i < 16; ++i) {
      const std::size_t at = leaf * 16 + i;
      const auto byte = at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
      regs[i / 4] |= static_cast<uint32_t>(byte) << (8 * (i % 4));
    }
    char row[80];
    std::snprintf(row, sizeof row, "  0x%08X 0x00: 0x%08X 0x%08X 0x%08X 0x%08X\n",
                  0x80000002u + leaf, regs[0], regs[1], regs[2], regs[3]);
    rows += row;
  }
  return rows;
}

// The dump of epyc() with the brand string replaced.
std::string with_brand(const std::string& brand, const std::string& name) {
  std::string dump;
  for (const std::string& line : lines_of(read_file(epyc()))) {
    if (line.rfind("  0x80000002 0x00:", 0) == 0) dump += brand_rows(brand);
    if (line.rfind("  0x8000000", 0) == 0 && line[11] >= '2' && line[11] <= '4') continue;
    dump += line + "\n";
  }
  const auto path = std::filesystem::temp_directory_path() / ("wafertop-json-" + name + ".dump");
  std::ofstream(path, std::ios::binary) << dump;
  return path.string();
}

// AMD pads its brand strings with spaces: the object's names end without
// them, the report shows the name as the processor gives it.
TEST(JsonOutput, NamesWithoutTrailingSpaces) {
  const std::string path = with_brand("AMD Ryzen 9 3900X 12-Core Processor         ", "padded");
  const process_result r = replay({path, "--json"});
  const process_result report = replay({"--columns=200", path, "--style=legacy"});
  std::filesystem::remove(path);
  EXPECT_EQ(r.status, 0);
  const json_value o = parsed(r);
  EXPECT_EQ(o["name"].text, "AMD Ryzen 9 3900X 12-Core Processor");
  EXPECT_EQ(o["short_name"].text, "AMD Ryzen 9 3900X 12-Core Processor");
  EXPECT_NE(report.out.find("AMD Ryzen 9 3900X 12-Core Processor \n"), std::string::npos)
      << report.out;
}

// A brand string that tries to break out of its JSON string: quotes,
// backslashes, braces and control bytes. Control bytes are shown as '?' as
// everywhere else; the rest comes back exactly.
TEST(JsonOutput, HostileBrandString) {
  const std::string brand = "A\"}, \"vendor\": \"x\\\" \x1b[2J\x07\t\x7f\xff\\u0000 \"{[";
  ASSERT_LE(brand.size(), 48u);
  const std::string path = with_brand(brand, "hostile");
  const process_result r = replay({"--vt", path, "--json"});
  std::filesystem::remove(path);
  EXPECT_EQ(r.status, 0);
  for (const char c : r.out)
    EXPECT_TRUE((c >= 0x20 && c <= 0x7E) || c == '\n') << int{c};
  const json_value o = parsed(r);
  EXPECT_EQ(o["vendor"].text, "AMD");
  EXPECT_EQ(o["name"].text, "A\"}, \"vendor\": \"x\\\" ?[2J????\\u0000 \"{[");
  EXPECT_EQ(o["short_name"].text, o["name"].text);
}

}  // namespace
}  // namespace wafertop::test
