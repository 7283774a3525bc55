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

std::string joined_or_no(const json_value& list) {
  std::string text;
  for (const json_value& item : list.items)
    text += (text.empty() ? "" : ",") + item.text;
  return text.empty() ? "No" : text;
}

std::string size_text(double bytes) {
  return bytes >= 1048576.0 ? format_text("%.4gMB", bytes / 1048576.0)
                            : format_text("%.4gKB", bytes / 1024.0);
}

// One size: "32KB (128KB Total)"; several: "48KB + 32KB (640KB Total)".
std::string cache_text(const json_value& entries) {
  std::string sizes;
  double total = 0;
  int64_t count = 0;
  for (const json_value& e : entries.items) {
    const auto size = static_cast<double>(e["size_bytes"].integer().value_or(-1));
    // A count nobody knows (null) shows the one size alone, as a count of 1 does.
    const int64_t n = e["count"].is_null() ? 0 : e["count"].integer().value_or(-1);
    sizes += (sizes.empty() ? "" : " + ") + size_text(size);
    total += size * static_cast<double>(n);
    count += n;
  }
  if (entries.items.size() == 1 && count <= 1) return sizes;
  return sizes + " (" + size_text(total) + " Total)";
}

std::string technology_text(const json_value& nm) {
  if (nm.is_null()) return "Unknown";
  const int64_t n = nm.integer().value_or(-1);
  return n > 100 ? format_text("%.2fum", static_cast<double>(n) / 1000.0)
                 : std::to_string(n) + "nm";
}

// The value and its source: null together, and only a measured value says so.
std::string frequency_text(const json_value& mhz, const json_value& source) {
  EXPECT_EQ(mhz.is_null(), source.is_null());
  if (mhz.is_null()) return "Unknown";
  EXPECT_TRUE(source.text == "cpuid" || source.text == "os" || source.text == "measured")
      << source.text;
  const std::string note = source.text == "measured" ? " (measured)" : "";
  const int64_t f = mhz.integer().value_or(-1);
  if (f < 1000) return std::to_string(f) + " MHz" + note;
  return format_text("%.3f GHz", static_cast<double>(static_cast<float>(f) / 1000.0f)) + note;
}

std::string peak_text(const json_value& flops) {
  if (flops.is_null()) return "Unknown";
  const auto x = static_cast<double>(flops.integer().value_or(-1));
  if (x >= 1e12) return format_text("%.2f TFLOP/s", x / 1e12);
  if (x >= 1e9) return format_text("%.2f GFLOP/s", x / 1e9);
  return format_text("%.2f MFLOP/s", x / 1e6);
}

// "8P + 8E", "4P + 8E + 2LP-E", "4P + 4LP-E": the types that have cores; the
// counts of one socket unless `total`.
std::string core_split(const json_value& object, bool total) {
  const int64_t sockets = total ? 1 : std::max<int64_t>(object["sockets"].integer().value_or(1), 1);
  std::map<std::string, int64_t> cores;
  for (const json_value& t : object["core_types"].items)
    cores[t["type"].text] = t["cores"].integer().value_or(-1) / sockets;
  std::string text;
  for (const char* type : {"P", "E", "LP-E"})
    if (cores[type] != 0) text += (text.empty() ? "" : " + ") + std::to_string(cores[type]) + type;
  return text;
}

std::string cores_text(const json_value& object, const std::string& vendor, bool total) {
  const char* cores_key = total ? "cores" : "cores_per_socket";
  const char* threads_key = total ? "threads" : "threads_per_socket";
  const std::string cores = std::to_string(object[cores_key].integer().value_or(-1)) + " cores";
  const json_value& smt = object["smt"];
  const std::string threads =
      std::to_string(object[threads_key].integer().value_or(-1)) + " threads";
  const std::string disabled = vendor == "AMD" ? "SMT disabled" : "HT disabled";
  if (object.find("core_types") != nullptr) {
    const std::string split = cores + " (" + core_split(object, total);
    if (!smt["supported"].boolean) return split + ")";
    return split + ", " + (smt["enabled"].boolean ? threads : disabled) + ")";
  }
  if (!smt["supported"].boolean) return cores;
  return cores + " (" + (smt["enabled"].boolean ? threads : disabled) + ")";
}

// Every line of the report, rebuilt from the object; a line the report has
// not is absent.
std::map<std::string, std::string> lines_from(const json_value& o) {
  std::map<std::string, std::string> lines;
  const std::string vendor = o["vendor"].text;
  lines["Name:"] = o["short_name"].text;
  if (!o["hypervisor"].is_null()) lines["Hypervisor:"] = o["hypervisor"].text;
  lines["Microarchitecture:"] =
      o["microarchitecture"].is_null() ? "Unknown" : o["microarchitecture"].text;
  lines["Technology:"] = technology_text(o["process_nm"]);
  lines["Max Frequency:"] = frequency_text(o["max_frequency_mhz"], o["max_frequency_source"]);
  if (o["sockets"].integer().value_or(0) > 1) {
    lines["Sockets:"] = std::to_string(*o["sockets"].integer());
    lines["Cores (Total):"] = cores_text(o, vendor, true);
  }
  lines["Cores:"] = cores_text(o, vendor, false);
  lines["AVX:"] = joined_or_no(o["avx"]);
  lines["FMA:"] = joined_or_no(o["fma"]);
  const std::pair<const char*, const char*> levels[] = {
      {"l1i", "L1i Size:"}, {"l1d", "L1d Size:"}, {"l2", "L2 Size:"}, {"l3", "L3 Size:"}};
  for (const auto& [key, label] : levels)
    if (const json_value* entries = o["caches"].find(key)) lines[label] = cache_text(*entries);
  // A level the processor has not (a Pentium 4's trace cache in place of an
  // L1i) has no line, as it has no member.
  lines["Peak Performance:"] = peak_text(o["peak_flops"]);
  return lines;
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
