#include "arch/x86/x86_facts.hpp"

#include <algorithm>

#include "arch/x86/cpuid.hpp"
#include "arch/x86/name_abbrev.hpp"
#include "arch/x86/peak.hpp"
#include "arch/x86/probe_cpu.hpp"
#include "arch/x86/uarch/uarch_properties.hpp"
#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "machine/value_ranges.hpp"

namespace wafertop {
namespace {

std::optional<int64_t> known_if(bool known, int64_t value) {
  return known ? std::optional<int64_t>{value} : std::nullopt;
}

hypervisor_facts hypervisor_facts_of(const hypervisor_record& hv) {
  hypervisor_facts facts{hv.present, std::nullopt};
  if (hv.present && hv.name != nullptr) facts.name = hv.name;
  return facts;
}

std::optional<std::string> uarch_facts_of(const uarch_record& uarch) {
  return uarch.code != UA_UNKNOWN ? std::optional<std::string>{uarch.name} : std::nullopt;
}

logo_family logo_of(cpu_vendor vendor) {
  switch (vendor) {
    case VENDOR_INTEL:
      return logo_family::intel;
    case VENDOR_AMD:
      return logo_family::amd;
    default:
      return logo_family::empty;
  }
}

// The first `count` names of the list, as a prefix of extensions: each one
// is shown only with all those before it.
extension_facts first_of(std::initializer_list<std::string_view> names, std::size_t count) {
  extension_facts facts;
  facts.names.assign(names.begin(), names.begin() + std::min(count, names.size()));
  return facts;
}

// A processor with more than one core type: its cores and threads are those
// of the types (a core belongs to the type of its first processor). SMT is
// supported when a core can run two threads, and enabled when some core does.
void add_core_types(core_facts& facts, const std::vector<core_type_record>& types) {
  bool two_threads = false;
  for (const core_type_record& t : types) {
    facts.cores += t.cores;
    facts.threads += t.threads;
    two_threads = two_threads || t.smt_supported > 1;
  }
  const uint64_t sockets = facts.sockets == 0 ? 1 : facts.sockets;
  facts.cores_per_socket = facts.cores / sockets;
  facts.threads_per_socket = facts.threads / sockets;
  facts.smt_enabled = facts.threads > facts.cores;
  facts.smt_supported = two_threads || facts.smt_enabled;
}

// The kind of one core type record, with what it adds to the peak. Cores of
// a type the program does not know count in the cores only.
core_kind kind_of(const core_type_record& t, peak_unit unit) {
  core_kind k;
  k.type = std::string(core_type_label(t.type));
  if (t.type != CORE_UNKNOWN) k.label = *k.type;
  k.label_rank = t.type;
  k.cores = t.cores;
  k.threads = t.threads;
  k.max_frequency_mhz = known_if(t.max_mhz >= 0, t.max_mhz);
  k.max_frequency_source = t.max_source;
  k.peak_units.push_back(unit);
  return k;
}

}  // namespace

std::string_view vendor_name(cpu_vendor vendor) {
  switch (vendor) {
    case VENDOR_INTEL:
      return "Intel";
    case VENDOR_AMD:
      return "AMD";
    default:
      return STRING_UNKNOWN;
  }
}

std::string_view core_type_label(core_type type) {
  switch (type) {
    case CORE_PERFORMANCE:
      return "P";
    case CORE_EFFICIENCY:
      return "E";
    case CORE_LOW_POWER:
      return "LP-E";
    default:
      return "unknown";
  }
}

const std::vector<cache_size_count>& cache_sizes_shown(const cpu_record& cpu, std::size_t level) {
  static const std::vector<cache_size_count> none;
  const std::vector<cache_size_count>& sizes = cpu.cach.sizes[level];
  return cpu.topology.core_types.size() > 1 && sizes.size() > 1 ? sizes : none;
}

machine_facts x86_facts_of(const cpu_record& cpu) {
  machine_facts facts;
  facts.architecture = machine_architecture::x86_64;
  facts.vendor = std::string(vendor_name(cpu.vendor));
  facts.logo = logo_of(cpu.vendor);
  facts.new_intel_logo = new_intel_logo_applies(cpu.uarch.code);
  facts.signature = signature_facts_of(cpu.signature);
  facts.name = name_facts_of(cpu);
  facts.hypervisor = hypervisor_facts_of(cpu.hypervisor);
  facts.uarch = uarch_facts_of(cpu.uarch);
  // -1: unknown; any other value is the table's (the Technology line reports
  // one that is no process).
  facts.process_nm = known_if(cpu.uarch.process != -1, cpu.uarch.process);
  facts.max_frequency_mhz = known_if(cpu.frequency.max_mhz >= 0, cpu.frequency.max_mhz);
  if (facts.max_frequency_mhz) facts.max_frequency_source = cpu.frequency.max_source;
  facts.topology = core_facts_of(cpu);
  facts.core_kinds = core_kinds_of(cpu);
  facts.avx = avx_facts_of(cpu.features);
  facts.fma = fma_facts_of(cpu.features);
  for (std::size_t i = 0; i < cache_record::LEVELS; ++i)
    facts.caches[i] = cache_facts_of(cpu.cach.level(i), cache_sizes_shown(cpu, i));
  facts.peak_flops = known_if(cpu.peak_flops != -1, cpu.peak_flops);
  return facts;
}

signature_facts signature_facts_of(uint32_t eax) {
  // CPUID.1:EAX: [3:0] stepping, [7:4] model, [11:8] family, [19:16] extended
  // model, [27:20] extended family.
  const uint32_t family = bits(eax, 11, 8);
  const uint32_t model = bits(eax, 7, 4);
  signature_facts facts{eax, family, model, bits(eax, 3, 0)};
  if (family == 15) facts.family += bits(eax, 27, 20);
  if (family == 6 || family == 15) facts.model += bits(eax, 19, 16) << 4;
  return facts;
}

name_facts name_facts_of(const cpu_record& cpu) {
  return name_facts{cpu.name, short_cpu_name(cpu.vendor, cpu.name)};
}

core_facts core_facts_of(const cpu_record& cpu) {
  const topology_record& topo = cpu.topology;
  core_facts facts;
  facts.sockets = topo.sockets;
  facts.smt_off_text = cpu.vendor == VENDOR_AMD ? "SMT disabled" : "HT disabled";
  if (topo.core_types.size() > 1) {
    add_core_types(facts, topo.core_types);
    return facts;
  }
  facts.cores_per_socket = topo.physical_cores;
  facts.threads_per_socket = topo.logical_cores;
  facts.cores = uint64_t{topo.physical_cores} * topo.sockets;
  facts.threads = uint64_t{topo.logical_cores} * topo.sockets;
  facts.smt_supported = topo.smt_supported > 1;
  facts.smt_enabled = facts.smt_supported && topo.smt_available > 1;
  return facts;
}

// The core types the walk found, each with its own peak unit; on cores all
// alike one kind of every core.
std::vector<core_kind> core_kinds_of(const cpu_record& cpu) {
  const topology_record& topo = cpu.topology;
  std::vector<peak_unit> units = peak_units_of(cpu, topo, max_frequency_of(cpu.frequency));
  std::vector<core_kind> kinds;
  if (topo.core_types.empty()) {
    core_kind all;
    all.cores = uint64_t{topo.physical_cores} * topo.sockets;
    all.threads = uint64_t{topo.logical_cores} * topo.sockets;
    all.peak_units = std::move(units);
    kinds.push_back(std::move(all));
    return kinds;
  }
  for (std::size_t t = 0; t < topo.core_types.size() && t < units.size(); ++t)
    kinds.push_back(kind_of(topo.core_types[t], units[t]));
  return kinds;
}

// A level the processor has, in sizes of a cache; one that was never found, or
// whose size is out of range, is not there.
cache_facts cache_facts_of(const cache_level& level, const std::vector<cache_size_count>& sizes) {
  cache_facts facts;
  // The size is a count of bytes, read without sign.
  for (const cache_size_count& c : sizes)
    facts.entries.push_back(cache_entry{static_cast<uint32_t>(c.size), c.count});
  if (sizes.empty() && level.exists)
    facts.entries.push_back(cache_entry{static_cast<uint32_t>(level.size), level.num_caches});
  const bool sizes_known =
      std::all_of(facts.entries.begin(), facts.entries.end(),
                  [](const cache_entry& e) { return CACHE_BYTES.holds(e.size_bytes); });
  facts.present = !facts.entries.empty() && sizes_known;
  if (!facts.present) facts.entries.clear();
  return facts;
}

// AVX, AVX2 and AVX512 as a prefix, then "AVX10.N" where the processor
// enumerates AVX10 with a version N of at least 1.
extension_facts avx_facts_of(const feature_flags& f) {
  const std::size_t count = !f.avx ? 0 : !f.avx2 ? 1 : !f.avx512 ? 2 : 3;
  extension_facts facts = first_of({"AVX", "AVX2", "AVX512"}, count);
  if (f.avx10_version > 0) facts.names.push_back(format_text("AVX10.%u", f.avx10_version));
  return facts;
}

extension_facts fma_facts_of(const feature_flags& f) {
  const std::size_t count = !f.fma3 ? 0 : !f.fma4 ? 1 : 2;
  return first_of({"FMA3", "FMA4"}, count);
}

}  // namespace wafertop
