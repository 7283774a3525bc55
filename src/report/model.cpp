#include "report/model.hpp"

#include <algorithm>

#include "cli/diagnostics.hpp"
#include "probe/cpuid.hpp"
#include "report/fields.hpp"
#include "report/name_abbrev.hpp"
#include "report/process.hpp"

namespace wafertop {
namespace {

// Every value text, asked for in a fixed order whether or not its line is shown
// (some producers report problems as they go).
struct report_texts {
  std::string uarch;
  std::string technology;
  std::optional<std::string> sockets;
  std::string max_frequency;
  std::string cores;
  std::string cores_total;
  std::string name;
  std::string avx;
  std::string fma;
  std::optional<std::string> l1i;
  std::optional<std::string> l1d;
  std::optional<std::string> l2;
  std::optional<std::string> l3;
  std::string peak;
};

// A level's text: each size once where the sizes differ by core type, else
// the common form of the level.
std::optional<std::string> cache_text(const cpu_record& cpu, std::size_t level,
                                      std::optional<std::string> (*common)(const cache_record&)) {
  const std::vector<cache_size_count>& sizes = cache_sizes_shown(cpu, level);
  return sizes.empty() ? common(cpu.cach) : get_str_cache_sizes(sizes);
}

report_texts collect_texts(const cpu_record& cpu, bool full_cpu_name) {
  report_texts t;
  t.uarch = get_uarch_name(cpu.uarch);
  t.technology = get_str_technology(cpu.uarch.process);
  t.sockets = get_str_sockets(cpu.topology);
  t.max_frequency = get_str_max_frequency(cpu.frequency);
  t.cores = get_str_cores(cpu, cpu.topology, false);
  t.cores_total = get_str_cores(cpu, cpu.topology, true);
  t.name = get_str_cpu_name(cpu.vendor, cpu.name, full_cpu_name);
  t.avx = get_str_avx(cpu);
  t.fma = get_str_fma(cpu);
  t.l1i = cache_text(cpu, 0, get_str_l1i_size);
  t.l1d = cache_text(cpu, 1, get_str_l1d_size);
  t.l2 = cache_text(cpu, 2, get_str_l2_size);
  t.l3 = cache_text(cpu, 3, get_str_l3_size);
  t.peak = get_str_peak_perf(cpu.peak_flops);
  return t;
}

number_facts known_if(bool known, int64_t value) {
  return known ? number_facts{value} : number_facts{};
}

text_facts hypervisor_facts_of(const hypervisor_record& hv) {
  return hv.name != nullptr ? text_facts{hv.name} : text_facts{};
}

text_facts uarch_facts_of(const uarch_record& uarch) {
  return uarch.code != UA_UNKNOWN ? text_facts{uarch.name} : text_facts{};
}

// The lines that apply: the hypervisor only inside a virtual machine, the
// socket count and the total cores only with two sockets or more, the caches
// the processor has.
void add_fields(report_model& model, const cpu_record& cpu, report_texts& t) {
  auto add = [&model](report_field_kind kind, std::optional<std::string> text, field_facts facts) {
    model.fields.push_back(report_field{kind, std::move(text), std::move(facts)});
  };
  const core_facts cores = core_facts_of(cpu);
  add(FIELD_NAME, std::move(t.name), name_facts_of(cpu));
  if (cpu.hypervisor.present) {
    const text_facts hypervisor = hypervisor_facts_of(cpu.hypervisor);
    add(FIELD_HYPERVISOR, hypervisor.text, hypervisor);
  }
  add(FIELD_UARCH, std::move(t.uarch), uarch_facts_of(cpu.uarch));
  add(FIELD_TECHNOLOGY, std::move(t.technology),
      known_if(cpu.uarch.process >= 1, cpu.uarch.process));
  add(FIELD_MAX_FREQUENCY, std::move(t.max_frequency),
      known_if(cpu.frequency.max_mhz >= 0, cpu.frequency.max_mhz));
  const bool sockets_shown = get_nsockets(cpu.topology) > 1;
  if (sockets_shown) add(FIELD_SOCKETS, std::move(t.sockets), cores);
  add(FIELD_CORES, std::move(t.cores), cores);
  if (sockets_shown) add(FIELD_CORES_TOTAL, std::move(t.cores_total), cores);
  add(FIELD_AVX, std::move(t.avx), avx_facts_of(cpu.features));
  add(FIELD_FMA, std::move(t.fma), fma_facts_of(cpu.features));
  auto caches = [&cpu](std::size_t level) {
    return cache_facts_of(cpu.cach.level(level), cache_sizes_shown(cpu, level));
  };
  add(FIELD_L1I, std::move(t.l1i), caches(0));
  add(FIELD_L1D, std::move(t.l1d), caches(1));
  if (t.l2) add(FIELD_L2, std::move(t.l2), caches(2));
  if (t.l3) add(FIELD_L3, std::move(t.l3), caches(3));
  add(FIELD_PEAK, std::move(t.peak), known_if(cpu.peak_flops != -1, cpu.peak_flops));
}

// The first `count` names of the list, as a prefix of extensions: each one
// is shown only with all those before it.
extension_facts first_of(std::initializer_list<std::string_view> names, std::size_t count) {
  extension_facts facts;
  facts.names.assign(names.begin(), names.begin() + std::min(count, names.size()));
  return facts;
}

std::string_view core_type_name(core_type type) {
  switch (type) {
    case CORE_PERFORMANCE:
      return CORE_TYPE_P;
    case CORE_EFFICIENCY:
      return CORE_TYPE_E;
    case CORE_LOW_POWER:
      return CORE_TYPE_LPE;
    default:
      return CORE_TYPE_UNKNOWN;
  }
}

// A processor with more than one core type: its cores and threads are those
// of the types (a core belongs to the type of its first processor). SMT is
// supported when a core can run two threads, and enabled when some core does.
void add_core_types(core_facts& facts, const std::vector<core_type_record>& types) {
  bool two_threads = false;
  for (const core_type_record& t : types) {
    facts.core_types.push_back(
        core_type_facts{std::string(core_type_name(t.type)), t.cores, t.threads});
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

}  // namespace

const std::vector<cache_size_count>& cache_sizes_shown(const cpu_record& cpu, std::size_t level) {
  static const std::vector<cache_size_count> none;
  const std::vector<cache_size_count>& sizes = cpu.cach.sizes[level];
  return cpu.topology.core_types.size() > 1 && sizes.size() > 1 ? sizes : none;
}

report_model build_report_model(const cpu_record& cpu, const display_options& display) {
  report_model model;
  model.vendor = get_cpu_vendor(cpu);
  model.signature = signature_facts_of(cpu.signature);
  report_texts texts = collect_texts(cpu, display.full_cpu_name);
  add_fields(model, cpu, texts);
  return model;
}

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

const report_field* find_field(const report_model& model, report_field_kind kind) {
  for (const report_field& field : model.fields)
    if (field.kind == kind) return &field;
  return nullptr;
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
  return name_facts{cpu.name, short_cpu_name(cpu.vendor, cpu.name).value_or(cpu.name)};
}

core_facts core_facts_of(const cpu_record& cpu) {
  return core_facts_of(cpu.topology);
}

core_facts core_facts_of(const topology_record& topo) {
  core_facts facts;
  facts.sockets = topo.sockets;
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

cache_facts cache_facts_of(const cache_level& level, const std::vector<cache_size_count>& sizes) {
  cache_facts facts;
  // The size is a count of bytes, read without sign.
  for (const cache_size_count& c : sizes)
    facts.entries.push_back(cache_entry{static_cast<uint32_t>(c.size), c.count});
  if (sizes.empty() && level.exists)
    facts.entries.push_back(cache_entry{static_cast<uint32_t>(level.size), level.num_caches});
  return facts;
}

extension_facts avx_facts_of(const feature_flags& f) {
  const std::size_t count = !f.avx ? 0 : !f.avx2 ? 1 : !f.avx512 ? 2 : 3;
  return first_of({"AVX", "AVX2", "AVX512"}, count);
}

extension_facts fma_facts_of(const feature_flags& f) {
  const std::size_t count = !f.fma3 ? 0 : !f.fma4 ? 1 : 2;
  return first_of({"FMA3", "FMA4"}, count);
}

}  // namespace wafertop
