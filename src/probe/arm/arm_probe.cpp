#include "probe/arm/arm_probe.hpp"

#include <limits>
#include <set>
#include <string>

#include "cli/output.hpp"
#include "platform/platform.hpp"
#include "probe/arm/cpuinfo.hpp"
#include "probe/binding.hpp"
#include "probe/processor_walk.hpp"

namespace wafertop {
namespace {

constexpr uint64_t MAX_CAPACITY = std::numeric_limits<uint32_t>::max();
constexpr std::size_t MAX_CACHE_INDEXES = 16;  // far above the four or five of real cores
constexpr uint64_t MAX_CACHE_BYTES = uint64_t{1} << 40;

std::optional<std::string> read_file(const std::string& path) {
  return current_platform().read_system_file(path);
}

std::optional<uint64_t> read_number(const std::string& path, uint64_t max) {
  const auto text = read_file(path);
  return text ? parse_file_hex_or_decimal(*text, max) : std::nullopt;
}

std::optional<cpu_ranges> read_cpu_list(const std::string& path) {
  const auto text = read_file(path);
  return text ? cpu_ranges::parse(*text) : std::nullopt;
}

// "64K", "8192K", "2M", "512": bytes.
std::optional<uint64_t> parse_cache_size(std::string_view text) {
  text = trimmed_file_text(text);
  uint64_t unit = 1;
  if (!text.empty() && (text.back() == 'K' || text.back() == 'M' || text.back() == 'G')) {
    unit = text.back() == 'K' ? 1024 : text.back() == 'M' ? 1024 * 1024 : 1024 * 1024 * 1024;
    text.remove_suffix(1);
  }
  // Nothing between the number and its unit ("64\0K" is no size).
  if (trimmed_file_text(text).size() != text.size()) return std::nullopt;
  const auto n = parse_file_number(text, MAX_CACHE_BYTES / unit);
  if (!n || *n == 0) return std::nullopt;
  return *n * unit;
}

std::optional<arm_cache_kind> parse_cache_kind(std::string_view text) {
  text = trimmed_file_text(text);
  if (text == "Data") return ARM_CACHE_DATA;
  if (text == "Instruction") return ARM_CACHE_INSTRUCTION;
  if (text == "Unified") return ARM_CACHE_UNIFIED;
  return std::nullopt;
}

// A cache is known by its level, kind and the processors it serves.
using cache_key = std::tuple<uint32_t, arm_cache_kind, cpu_ranges>;

// The caches of processor i (system CPU K) not already found: level, type
// and shared_cpu_list of each index, and the size of a new one only.
void read_caches(std::size_t i, std::size_t cpu, std::set<cache_key>& seen,
                 std::vector<arm_cache>& caches) {
  for (std::size_t j = 0; j < MAX_CACHE_INDEXES; ++j) {
    const std::string dir = cpu_directory(cpu) + "cache/index" + std::to_string(j) + "/";
    const auto level = read_number(dir + "level", 16);
    if (!level) break;
    const auto type_text = read_file(dir + "type");
    std::optional<arm_cache_kind> kind;
    if (type_text) kind = parse_cache_kind(*type_text);
    auto shared = read_cpu_list(dir + "shared_cpu_list");
    if (!kind.has_value() || *level == 0) continue;
    const arm_cache_kind k = *kind;
    // A cache without its list serves its processor alone.
    if (!shared) shared = cpu_ranges::parse(std::to_string(cpu));
    if (!shared || !seen.insert({static_cast<uint32_t>(*level), k, *shared}).second) continue;
    const auto size_text = read_file(dir + "size");
    caches.push_back(arm_cache{static_cast<uint32_t>(*level), k,
                               size_text ? parse_cache_size(*size_text) : std::nullopt,
                               std::move(*shared), i});
  }
}

// highest_perf x nominal_freq / nominal_perf, truncated: the maximum where
// cppc_cpufreq states the nominal clock as cpuinfo_max_freq while boost is off.
std::optional<uint32_t> read_cppc_max_mhz(const std::string& dir) {
  const auto highest = read_number(dir + "highest_perf", MAX_CAPACITY);
  if (!highest || *highest == 0) return std::nullopt;
  const auto nominal = read_number(dir + "nominal_perf", MAX_CAPACITY);
  if (!nominal || *nominal == 0) return std::nullopt;
  const auto freq = read_number(dir + "nominal_freq", MAX_CAPACITY);
  if (!freq || *freq == 0) return std::nullopt;
  const uint64_t mhz = *highest * *freq / *nominal;  // each below 2^32: no overflow
  if (mhz == 0 || mhz > MAX_CAPACITY) return std::nullopt;
  return static_cast<uint32_t>(mhz);
}

arm_processor read_processor(std::size_t cpu, arm_probe_depth depth) {
  const std::string dir = cpu_directory(cpu);
  arm_processor p;
  p.cpu_id = cpu;
  p.midr = read_number(dir + "regs/identification/midr_el1", std::numeric_limits<uint64_t>::max());
  if (p.midr) p.midr_from = MIDR_SYSFS;
  p.capacity = read_number(dir + "cpu_capacity", MAX_CAPACITY);
  const auto khz = read_number(dir + "cpufreq/cpuinfo_max_freq", MAX_CAPACITY);
  if (khz && *khz > 0) p.max_khz = static_cast<uint32_t>(*khz);
  p.cppc_max_mhz = read_cppc_max_mhz(dir + "acpi_cppc/");
  if (depth == arm_probe_depth::full) {
    p.package = read_cpu_list(dir + "topology/package_cpus_list");
    p.siblings = read_cpu_list(dir + "topology/thread_siblings_list");
  }
  return p;
}

void fill_from_cpuinfo(std::vector<arm_processor>& processors) {
  const auto text = read_file("/proc/cpuinfo");
  if (!text) return;
  const std::map<std::size_t, uint64_t> midrs = cpuinfo_midrs(*text);
  for (arm_processor& p : processors) {
    if (p.midr) continue;
    if (const auto it = midrs.find(p.cpu_id); it != midrs.end()) {
      p.midr = it->second;
      p.midr_from = MIDR_CPUINFO;
    }
  }
}

// MRS while bound to each processor that still has no value.
bool fill_from_registers(std::vector<arm_processor>& processors) {
  for (std::size_t i = 0; i < processors.size(); ++i) {
    if (processors[i].midr) continue;
    if (!bind_for_walk(static_cast<int32_t>(i))) return false;
    processors[i].midr = current_platform().read_arm_register(ARM_MIDR_EL1);
    if (processors[i].midr) processors[i].midr_from = MIDR_MRS;
  }
  return true;
}

void read_system_facts(arm_record& r, arm_probe_depth depth) {
  platform& p = current_platform();
  r.hwcaps = p.hwcaps();
  // The ID registers stand in for the hwcaps (a dump of registers only).
  if (!r.hwcaps && depth == arm_probe_depth::full)
    for (const arm_register_row& row : ARM_REGISTERS)
      r.registers[row.id] = p.read_arm_register(row.id);
  r.sve_vl_bytes = p.sve_vector_length();
  r.sme_vl_bytes = p.sme_vector_length();
  r.smbios_version = p.smbios_processor_version();
  r.dt_compatible = read_file("/proc/device-tree/compatible");
}

// --measure-freq where no processor has a cpufreq maximum: one processor of each
// kind of core (the first of each MIDR implementer and part) measured while bound.
bool measure_clocks(std::vector<arm_processor>& processors) {
  for (const arm_processor& p : processors)
    if (p.os_max_mhz()) return true;
  std::set<std::pair<uint32_t, uint32_t>> measured;
  for (std::size_t i = 0; i < processors.size(); ++i) {
    const midr_fields m = midr_fields_of(processors[i].midr.value_or(0));
    if (!measured.insert({m.implementer, m.part}).second) continue;
    if (!bind_for_walk(static_cast<int32_t>(i))) return false;
    processors[i].measured_mhz = current_platform().measure_frequency_mhz(static_cast<int32_t>(i));
  }
  return true;
}

}  // namespace

std::string cpu_directory(std::size_t cpu) {
  return "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/";
}

std::optional<arm_record> probe_arm(const probe_options& options, arm_probe_depth depth) {
  arm_record r;
  read_system_facts(r, depth);
  const int32_t n = logical_processor_total();
  std::set<cache_key> seen;
  for (int32_t i = 0; i < n; ++i) {
    const std::size_t cpu =
        current_platform().system_cpu_id(i).value_or(static_cast<std::size_t>(i));
    r.processors.push_back(read_processor(cpu, depth));
    if (depth == arm_probe_depth::full)
      read_caches(static_cast<std::size_t>(i), cpu, seen, r.caches);
  }
  bool all_known = true;
  for (const arm_processor& p : r.processors)
    all_known = all_known && p.midr.has_value();
  if (!all_known) fill_from_cpuinfo(r.processors);
  if (!fill_from_registers(r.processors)) return std::nullopt;
  if (options.measure_frequency && !measure_clocks(r.processors)) return std::nullopt;
  return r;
}

}  // namespace wafertop
