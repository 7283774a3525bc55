// Register fields after the Intel SDM volume 2A, CPUID (leaves 00H, 01H, 07H, 24H
// and 80000002H-80000004H), and the AMD APM volume 3, appendix E (leaves 80000001H
// and 80000026H).
#include "arch/x86/probe_cpu.hpp"

#include "arch/x86/caches.hpp"
#include "arch/x86/cpuid.hpp"
#include "arch/x86/frequency.hpp"
#include "arch/x86/hybrid.hpp"
#include "arch/x86/hypervisor.hpp"
#include "arch/x86/max_frequency.hpp"
#include "arch/x86/missing_leaf.hpp"
#include "arch/x86/topology.hpp"
#include "arch/x86/uarch/uarch_db.hpp"
#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "probe/binding.hpp"

namespace wafertop {
namespace {

constexpr uint32_t AVX512_BITS = (1u << 16) | (1u << 17) | (1u << 21) | (1u << 26) | (1u << 27) |
                                 (1u << 28) | (1u << 30) | (1u << 31);

// The AVX10 version, 0 without AVX10: CPUID.(EAX=07H,ECX=01H):EDX[19] enumerates
// it (subleaf 1 exists where CPUID.(EAX=07H,ECX=0):EAX, the highest subleaf, is
// at least 1) and CPUID.(EAX=24H,ECX=0):EBX[7:0] is its version.
uint32_t read_avx10_version(const cpu_record& cpu, uint32_t leaf7_max_subleaf) {
  if (leaf7_max_subleaf < 1 || !bit(cpuid_query(7, 1).edx, 19)) return 0;
  if (cpu.max_std_level < 0x24) return 0;
  return bits(cpuid_query(0x24, 0).ebx, 7, 0);
}

}  // namespace

bool probe_vendor(cpu_record& cpu, vendor_rule rule) {
  // CPUID.00H:EAX is the highest standard leaf; EBX, EDX, ECX spell the vendor.
  const cpuid_regs r = cpuid_query(0, 0);
  cpu.max_std_level = r.eax;
  const std::string vendor = regs_to_text(r.ebx, r.edx, r.ecx);
  if (vendor == "GenuineIntel") {
    cpu.vendor = VENDOR_INTEL;
  } else if (vendor == "AuthenticAMD") {
    cpu.vendor = VENDOR_AMD;
  } else {
    cpu.vendor = VENDOR_INVALID;
    if (rule == vendor_rule::any) return true;
    report_error("Unknown CPU vendor: %s", printable_text(vendor).c_str());
    return false;
  }
  return true;
}

void probe_features(cpu_record& cpu) {
  feature_flags& f = cpu.features;
  if (cpu.max_std_level >= 1) {
    const cpuid_regs r = cpuid_query(1, 0);
    f.sse = bit(r.edx, 25);   // CPUID.01H:EDX[25] SSE
    f.avx = bit(r.ecx, 28);   // CPUID.01H:ECX[28] AVX
    f.fma3 = bit(r.ecx, 12);  // CPUID.01H:ECX[12] FMA
    cpu.hypervisor = probe_hypervisor(bit(r.ecx, 31));
  } else {
    report_missing_leaf(cpu, {"features information", 1});
  }
  if (cpu.max_std_level >= 7) {
    const cpuid_regs r = cpuid_query(7, 0);
    f.avx2 = bit(r.ebx, 5);  // CPUID.(EAX=07H,ECX=0):EBX[5] AVX2
    f.avx512 = (r.ebx & AVX512_BITS) != 0;
    f.avx10_version = read_avx10_version(cpu, r.eax);
    cpu.hybrid =
        cpu.vendor == VENDOR_INTEL && bit(r.edx, 15);  // CPUID.(EAX=07H,ECX=0):EDX[15] hybrid
  } else {
    report_missing_leaf(cpu, {"features information", 7});
  }
  if (cpu.max_ext_level >= 0x80000001) {
    const cpuid_regs r = cpuid_query(0x80000001, 0);
    f.fma4 = bit(r.ecx, 16);  // CPUID.80000001H:ECX[16] FMA4
    // Topology extensions, CPUID.80000001H:ECX[22], mean something on AMD only.
    cpu.topology_extensions = cpu.vendor == VENDOR_AMD && bit(r.ecx, 22);
  } else {
    report_missing_leaf(cpu, {"features information", 0x80000001});
  }
  // CPUID.(EAX=80000026H,ECX=0):EAX[30]: heterogeneous cores.
  if (cpu.vendor == VENDOR_AMD && cpu.max_ext_level >= 0x80000026)
    cpu.hybrid = bit(cpuid_query(0x80000026, 0).eax, 30);
}

void probe_name(cpu_record& cpu) {
  if (cpu.max_ext_level >= 0x80000004) {
    cpu.name = read_brand_string();
  } else {
    cpu.name = STRING_UNKNOWN;
    report_missing_leaf(cpu, {"cpu name", 0x80000004});
  }
}

std::string trim_brand_string(const std::string& raw) {
  std::string name;
  std::size_t i = 0;
  const std::size_t end = raw.find('\0') == std::string::npos ? raw.size() : raw.find('\0');
  while (i < end && raw[i] == ' ')
    ++i;
  for (; i < end; ++i) {
    if (raw[i] == ' ' && i + 1 < end && raw[i + 1] == ' ') continue;
    name.push_back(raw[i]);
  }
  return name;
}

std::string read_brand_string() {
  std::string raw;
  for (uint32_t leaf = 0x80000002; leaf <= 0x80000004; ++leaf) {
    const cpuid_regs r = cpuid_query(leaf, 0);
    raw += regs_to_text(r.eax, r.ebx, r.ecx);
    raw += regs_to_text(r.edx, 0, 0).substr(0, 4);
  }
  return printable_text(trim_brand_string(raw));
}

int64_t max_frequency_of(const frequency_record& freq) {
  return freq.max_mhz;
}

std::optional<cpu_record> probe_identity(vendor_rule rule) {
  cpu_record cpu;
  if (!probe_vendor(cpu, rule)) return std::nullopt;
  cpu.max_ext_level = cpuid_query(0x80000000, 0).eax;
  probe_features(cpu);
  probe_name(cpu);
  // The signature is CPUID.01H:EAX; when the feature probe has read leaf 1, the
  // gateway answers from that execution. The lookup and every output read it
  // from the record.
  cpu.signature = cpuid_query(1, 0).eax;
  cpu.topology.logical_total = logical_processor_total();
  return cpu;
}

namespace {

// The microarchitecture of the record's signature, in its vendor's table; the
// error and its request to report it when no row knows the signature.
uarch_record uarch_of(const cpu_record& cpu) {
  const signature_table table =
      cpu.vendor == VENDOR_INTEL ? SIGNATURE_TABLE_INTEL : SIGNATURE_TABLE_AMD;
  return identify_uarch(table, cpu.signature);
}

// What follows probe_identity on a processor of a known vendor: the
// microarchitecture, frequency, caches, topology and the maximum frequency's
// source. Nothing when the caches or the topology cannot be established.
std::optional<cpu_record> complete_probe(cpu_record cpu, const probe_options& options) {
  cpu.uarch = uarch_of(cpu);
  // Frequency and caches as the starting processor reads them; the topology
  // walk then reads every processor, and on a processor with more than one kind
  // of core what it read there replaces them.
  cpu.frequency = probe_frequency(cpu);
  std::optional<cache_record> cach = probe_caches(cpu);
  // Without a cache record the topology probe still runs (and reports what it
  // finds), on a record that has no levels.
  cache_record levels = cach.value_or(cache_record{});
  std::optional<topology_record> topo = probe_topology(cpu, levels);
  if (!cach || !topo) return std::nullopt;
  if (cpu.hybrid) count_hybrid_facts(*topo, levels);
  settle_max_frequency(options, *topo, cpu.frequency);
  cpu.cach = levels;
  cpu.topology = std::move(*topo);
  return cpu;
}

// The frequency record of the whole probe continued from the dump's identity,
// which measures one processor of each core type; nothing when the probe
// cannot count the core types. Its diagnostics are the report's, not the
// dump's: they are dropped.
std::optional<frequency_record> frequency_of_core_types(const cpu_record& identity,
                                                        const probe_options& options) {
  held_output dropped;
  std::optional<cpu_record> whole;
  {
    holding_output quiet(dropped);
    whole = complete_probe(identity, options);
  }
  if (!whole || whole->topology.core_types.empty()) return std::nullopt;
  return std::move(whole->frequency);
}

}  // namespace

std::optional<cpu_record> probe_for_dump(const probe_options& options) {
  std::optional<cpu_record> cpu = probe_identity(vendor_rule::any);
  if (!cpu || !options.measure_frequency) return cpu;
  // A processor that mixes core types is measured on one processor of each
  // type, as the report measures it, where the whole probe can tell them.
  if (cpu->hybrid) {
    std::optional<frequency_record> by_type = frequency_of_core_types(*cpu, options);
    if (by_type) {
      cpu->frequency = std::move(*by_type);
      return cpu;
    }
  }
  // Otherwise the clock is measured once, where the report measures a
  // processor with one kind of core.
  cpu->frequency = probe_frequency(*cpu);
  settle_max_frequency(options, cpu->topology, cpu->frequency);
  return cpu;
}

std::optional<cpu_record> probe_for_debug() {
  std::optional<cpu_record> cpu = probe_identity(vendor_rule::known);
  if (!cpu) return std::nullopt;
  // In the report's order: the microarchitecture, leaf 0x16 on the starting
  // processor, then, where it gave no maximum, the operating system's files of
  // every processor. Nothing is measured, so nothing binds.
  cpu->uarch = uarch_of(*cpu);
  cpu->frequency = probe_frequency(*cpu);
  settle_max_frequency(probe_options{}, cpu->topology, cpu->frequency);
  return cpu;
}

std::optional<cpu_record> probe_cpu(const probe_options& options) {
  std::optional<cpu_record> identity = probe_identity(vendor_rule::known);
  if (!identity) return std::nullopt;
  return complete_probe(std::move(*identity), options);
}

}  // namespace wafertop
