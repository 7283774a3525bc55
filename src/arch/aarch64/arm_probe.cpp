#include "arch/aarch64/arm_probe.hpp"

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "arch/aarch64/arm_list_checks.hpp"
#include "arch/aarch64/arm_os_frequency.hpp"
#include "arch/aarch64/cpuinfo.hpp"
#include "arch/aarch64/hardware_line.hpp"
#include "linux/cpu_list_checks.hpp"
#include "linux/linux_probe.hpp"
#include "machine/value_ranges.hpp"
#include "platform/platform.hpp"
#include "probe/binding.hpp"
#include "probe/processor_walk.hpp"

namespace wafertop {
namespace {

// clang-format off
constexpr linux_fact_row FACTS[] = {
    // fact                           debug  report  raw dump
    {&linux_request::midr,            true,  true,   true},
    {&linux_request::capacity,        true,  true,   true},
    {&linux_request::max_frequency,   true,  true,   true},
    {&linux_request::cppc,            true,  true,   true},
    {&linux_request::dt_compatible,   true,  true,   true},
    {&linux_request::smbios,          true,  true,   true},
    {&linux_request::cpuinfo,         true,  true,   true},
    {&linux_request::present,         true,  true,   true},
    {&linux_request::soc,             true,  true,   true},
    {&linux_request::package,         false, true,   true},
    {&linux_request::siblings,        false, true,   true},
    {&linux_request::caches,          false, true,   true},
    {&linux_request::cluster,         false, false,  true},
    {&linux_request::core_id,         false, false,  true},
    {&linux_request::scaling_driver,  false, false,  true},
    {&linux_request::online,          false, false,  true},
    {&linux_request::smt,             false, false,  true},
    {&linux_request::dt_model,        false, false,  true},
};
// clang-format on

arm_cache_kind kind_of(linux_cache_type type) {
  switch (type) {
    case linux_cache_type::data:
      return ARM_CACHE_DATA;
    case linux_cache_type::instruction:
      return ARM_CACHE_INSTRUCTION;
    default:
      return ARM_CACHE_UNIFIED;
  }
}

// A value in its range, else none (said once per file with -v).
std::optional<uint64_t> in_range(const std::optional<uint64_t>& v, const std::string& path,
                                 value_range range) {
  if (!v || range.holds(*v)) return v;
  warn_ignored_value(path, *v, range);
  return std::nullopt;
}

std::string cache_size_path(const linux_processor& p, const linux_cache_index& c) {
  return cpu_directory(p.cpu) + "cache/index" + std::to_string(c.index) + "/size";
}

// A cache is known by its level, kind and the processors it serves.
using cache_key = std::tuple<uint32_t, arm_cache_kind, cpu_ranges>;

// The caches of processor i not already found; the size is the one the probe
// read at the cache's first index. `countable` says of each index whether its
// list counts.
void add_caches(std::size_t i, const linux_processor& p, const linux_system& sys,
                const std::vector<bool>& countable, std::set<cache_key>& seen,
                std::vector<arm_cache>& caches) {
  for (std::size_t j = 0; j < p.caches.size(); ++j) {
    const linux_cache_index& c = p.caches[j];
    if (!c.type || c.level == 0) continue;
    const auto level = static_cast<uint32_t>(c.level);
    const arm_cache_kind k = kind_of(*c.type);
    // A cache without a usable list serves its processor alone (as the probe
    // read its size).
    cpu_ranges shared =
        own_list_usable(c.shared, p.cpu, sys.online) ? *c.shared : cpu_ranges::single(p.cpu);
    if (!seen.insert({level, k, shared}).second) continue;
    const auto size = in_range(c.size_bytes, cache_size_path(p, c), CACHE_BYTES);
    caches.push_back(
        arm_cache{level, k, size, std::move(shared), i, j < countable.size() && countable[j]});
  }
}

arm_processor processor_of(const linux_processor& lp) {
  arm_processor p;
  p.cpu_id = lp.cpu;
  p.midr = lp.midr;
  if (p.midr) p.midr_from = MIDR_SYSFS;
  p.capacity = in_range(lp.capacity, cpu_directory(lp.cpu) + "cpu_capacity", CPU_CAPACITY);
  p.max_khz = arm_cpufreq_max_khz(lp);
  p.cppc_max_mhz = arm_cppc_max_mhz(lp);
  p.package = lp.package;
  p.siblings = lp.siblings;
  return p;
}

void fill_from_cpuinfo(std::vector<arm_processor>& processors, const linux_system& sys) {
  const std::optional<std::string>& text = sys.cpuinfo;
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

void read_system_facts(arm_record& r, probe_depth depth, const linux_system& sys) {
  platform& p = current_platform();
  r.hwcaps = p.hwcaps();
  // The ID registers stand in for the hwcaps (a dump of registers only).
  if (!r.hwcaps && depth != probe_depth::debug)
    for (const arm_register_row& row : ARM_REGISTERS)
      r.registers[row.id] = p.read_arm_register(row.id);
  r.sve_vl_bytes = p.sve_vector_length();
  r.sme_vl_bytes = p.sme_vector_length();
  r.smbios_version = sys.smbios_version;
  r.dt_compatible = sys.dt_compatible;
  if (sys.cpuinfo)
    if (const auto hardware = cpuinfo_hardware_text(*sys.cpuinfo))
      r.hardware = std::string(*hardware);
  r.socs = sys.socs;
  r.present = sys.present;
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

std::optional<arm_record> probe_arm(const probe_options& options, probe_depth depth) {
  const linux_system sys = probe_linux_system(linux_request_of(FACTS, depth), current_platform());
  arm_record r;
  read_system_facts(r, depth, sys);
  std::set<cache_key> seen;
  const std::vector<std::vector<bool>> countable = countable_cache_lists(sys);
  for (std::size_t i = 0; i < sys.processors.size(); ++i) {
    r.processors.push_back(processor_of(sys.processors[i]));
    add_caches(i, sys.processors[i], sys, countable[i], seen, r.caches);
  }
  bool all_known = true;
  for (const arm_processor& p : r.processors)
    all_known = all_known && p.midr.has_value();
  if (!all_known) fill_from_cpuinfo(r.processors, sys);
  if (!fill_from_registers(r.processors)) return std::nullopt;
  if (options.measure_frequency && !measure_clocks(r.processors)) return std::nullopt;
  keep_believable_siblings(r.processors, sys.online);
  return r;
}

}  // namespace wafertop
