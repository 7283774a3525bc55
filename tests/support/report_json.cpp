#include "support/report_json.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "cli/output.hpp"

namespace wafertop::test {
namespace {

std::string joined_or_no(const json_value& list) {
  std::string text;
  for (const json_value& item : list.items)
    text += (text.empty() ? "" : ",") + item.text;
  return text.empty() ? "No" : text;
}

// KB below 1 MiB, then MB, GB and TB, each unit while its number stays below
// 10,000.
std::string size_text(double bytes) {
  if (bytes < 1048576.0) return format_text("%.4gKB", bytes / 1024.0);
  double value = bytes / 1048576.0;
  const char* unit = "MB";
  for (const char* next : {"GB", "TB"}) {
    if (value < 9999.5) break;
    value /= 1024.0;
    unit = next;
  }
  return format_text("%.4g%s", value, unit);
}

// One size: "32KB (128KB Total)"; several: "48KB + 32KB (640KB Total)". A
// count nobody knows (null) leaves the sizes without a total, as a single
// cache of one size has none.
std::string cache_text(const json_value& entries) {
  std::string sizes;
  double total = 0;
  int64_t count = 0;
  bool counted = true;
  for (const json_value& e : entries.items) {
    const auto size = static_cast<double>(e["size_bytes"].integer().value_or(-1));
    counted = counted && !e["count"].is_null();
    const int64_t n = e["count"].is_null() ? 0 : e["count"].integer().value_or(-1);
    sizes += (sizes.empty() ? "" : " + ") + size_text(size);
    total += size * static_cast<double>(n);
    count += n;
  }
  if (!counted || (entries.items.size() == 1 && count <= 1)) return sizes;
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

// The Cores line's name of an AArch64 kind: its core without the family.
std::string arm_label(const json_value& type) {
  if (type.is_null()) return "Unknown";
  for (const std::string& family : {std::string("Cortex-"), std::string("Neoverse-")})
    if (type.text.rfind(family, 0) == 0) return type.text.substr(family.size());
  return type.text;
}

// The Cores line's name of a RISC-V kind: its core without the maker
// ("SpacemiT X100": "X100").
std::string riscv_label(const json_value& type) {
  if (type.is_null()) return "Unknown";
  const std::size_t blank = type.text.find(' ');
  return blank == std::string::npos ? type.text : type.text.substr(blank + 1);
}

// "8P + 8E", "4P + 8E + 2LP-E", "4P + 4LP-E": the types that have cores; on
// AArch64 "1 X3 + 4 A715 + 4 A510", every kind in its order; the counts of one
// socket unless `total`.
std::string core_split(const json_value& object, bool total) {
  const int64_t sockets = total ? 1 : std::max<int64_t>(object["sockets"].integer().value_or(1), 1);
  const std::string& architecture = object["architecture"].text;
  if (architecture == "aarch64" || architecture == "riscv64") {
    std::string text;
    for (const json_value& t : object["core_types"].items)
      text += (text.empty() ? "" : " + ") +
              std::to_string(t["cores"].integer().value_or(-1) / sockets) + " " +
              (architecture == "aarch64" ? arm_label(t["type"]) : riscv_label(t["type"]));
    return text;
  }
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
  const json_value* kinds = object.find("core_types");
  if (kinds != nullptr && kinds->items.size() > 1) {
    const std::string split = cores + " (" + core_split(object, total);
    if (!smt["supported"].boolean) return split + ")";
    return split + ", " + (smt["enabled"].boolean ? threads : disabled) + ")";
  }
  if (!smt["supported"].boolean) return cores;
  return cores + " (" + (smt["enabled"].boolean ? threads : disabled) + ")";
}

// "NEON,SVE2 (128-bit)": each extension, SVE and SME with their lengths where
// they are known.
std::string simd_text(const json_value& o) {
  std::string text;
  for (const json_value& name : o["simd"].items) {
    std::string shown = name.text;
    const char* bits_key = shown.rfind("SVE", 0) == 0   ? "sve_vector_bits"
                           : shown.rfind("SME", 0) == 0 ? "sme_vector_bits"
                                                        : nullptr;
    if (bits_key != nullptr && !o[bits_key].is_null())
      shown += " (" + std::to_string(o[bits_key].integer().value_or(-1)) + "-bit)";
    text += (text.empty() ? "" : ",") + shown;
  }
  return text.empty() ? "No" : text;
}

// "RVV 1.0 (256-bit)", "XTheadVector (128-bit)", "XTheadVector" or "No": the
// vector and its length where it is known.
std::string riscv_simd_text(const json_value& o) {
  if (o["simd"].items.empty()) return "No";
  std::string text = o["simd"].items.front().text;
  if (text == "RVV") text += " 1.0";
  if (!o["vector_bits"].is_null())
    text += " (" + std::to_string(o["vector_bits"].integer().value_or(-1)) + "-bit)";
  return text;
}

// "rv64gcbv" as the report writes it: "RV64GCBV".
std::string upper_case(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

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
  if (o["architecture"].text == "aarch64") {
    lines["SIMD:"] = simd_text(o);
  } else if (o["architecture"].text == "riscv64") {
    lines["ISA:"] = upper_case(o["isa"].text);
    lines["SIMD:"] = riscv_simd_text(o);
  } else {
    lines["AVX:"] = joined_or_no(o["avx"]);
    lines["FMA:"] = joined_or_no(o["fma"]);
  }
  const std::pair<const char*, const char*> levels[] = {
      {"l1i", "L1i Size:"}, {"l1d", "L1d Size:"}, {"l2", "L2 Size:"}, {"l3", "L3 Size:"}};
  for (const auto& [key, label] : levels)
    if (const json_value* entries = o["caches"].find(key)) lines[label] = cache_text(*entries);
  // A level the processor has not (a Pentium 4's trace cache in place of an
  // L1i) has no line, as it has no member.
  lines["Peak Performance:"] = peak_text(o["peak_flops"]);
  return lines;
}

}  // namespace wafertop::test
