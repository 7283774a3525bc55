#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "arch/x86/caches.hpp"
#include "arch/x86/hybrid.hpp"
#include "arch/x86/peak.hpp"
#include "arch/x86/probe_cpu.hpp"
#include "arch/x86/processor_set.hpp"
#include "arch/x86/topology.hpp"
#include "arch/x86/x86_facts.hpp"
#include "report/model.hpp"
#include "support/fake_machine.hpp"
#include "support/probe_print.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

using test::AMD;
using test::fake_machine;
using test::INTEL;

constexpr int32_t KB = 1024;

// A descriptor of leaf 4 or 0x8000001D: 8 ways of 64-byte lines, `kb` KB in
// all, shared by `sharing` logical processors.
constexpr cpuid_regs cache(uint32_t type, uint32_t lvl, uint32_t sharing, uint32_t kb) {
  return {type | (lvl << 5) | ((sharing - 1) << 14), (7u << 22) | 63u, kb * 2 - 1, 0};
}

// One logical processor of a synthetic hybrid Intel part.
struct intel_cpu {
  uint32_t apic_id;
  uint32_t type;     // leaf 0x1A EAX[31:24]
  uint32_t threads;  // leaf 0xB SMT level EBX[15:0]
  std::vector<cpuid_regs> caches;
  uint32_t max_mhz;
};

// Leaf 7 EDX[15] set when `hybrid`; every processor answers with its own rows.
fake_machine intel_machine(const std::vector<intel_cpu>& cpus, bool hybrid = true) {
  fake_machine m(cpus.size());
  m.vendor(INTEL, 0x1A, 0x80000008).brand("Intel(R) Hybrid Test CPU");
  m.all(7, 0, {0, 0, 0, hybrid ? 1u << 15 : 0u});
  for (std::size_t i = 0; i < cpus.size(); ++i) {
    const intel_cpu& c = cpus[i];
    // A signature the microarchitecture table knows (Coffee Lake; Zen 2 below).
    m.on(i, 1, 0, {0x000906EA, c.apic_id << 24, 0, 0});
    m.on(i, 0xB, 0, {1, c.threads, 1u << 8, c.apic_id});
    m.on(i, 0xB, 1, {7, 32, 2u << 8, c.apic_id});
    for (uint32_t s = 0; s < c.caches.size(); ++s)
      m.on(i, 4, s, c.caches[s]);
    m.on(i, 0x1A, 0, {c.type << 24, 0, 0, 0});
    m.on(i, 0x16, 0, {2000, c.max_mhz, 100, 0});
  }
  return m;
}

constexpr uint32_t P = 0x40;
constexpr uint32_t E = 0x20;

// P-cores: 48 KB L1d and 1280 KB L2 per core; E-cores: 32 KB L1d, 2 MB L2 per
// cluster of four; an L3 for both; low-power E-cores: no L3.
const std::vector<cpuid_regs> P_CACHES = {cache(1, 1, 2, 48), cache(2, 1, 2, 32),
                                          cache(3, 2, 2, 1280), cache(3, 3, 128, 12 * 1024)};
const std::vector<cpuid_regs> E_CACHES = {cache(1, 1, 1, 32), cache(2, 1, 1, 64),
                                          cache(3, 2, 8, 2048), cache(3, 3, 128, 12 * 1024)};
const std::vector<cpuid_regs> LPE_CACHES = {cache(1, 1, 1, 32), cache(2, 1, 1, 64),
                                            cache(3, 2, 8, 2048)};

// `cores` P-cores of `threads` threads at APIC IDs 0, 2, 4, ... (the second
// thread odd), then `e` E-cores and `lpe` low-power E-cores, one thread each.
std::vector<intel_cpu> part(uint32_t cores, uint32_t threads, uint32_t e, uint32_t lpe) {
  std::vector<intel_cpu> cpus;
  for (uint32_t c = 0; c < cores; ++c)
    for (uint32_t t = 0; t < threads; ++t)
      cpus.push_back({2 * c + t, P, 2, P_CACHES, 5000});
  for (uint32_t c = 0; c < e; ++c)
    cpus.push_back({0x20 + 2 * c, E, 1, E_CACHES, 3800});
  for (uint32_t c = 0; c < lpe; ++c)
    cpus.push_back({0x40 + 2 * c, E, 1, LPE_CACHES, 2500});
  return cpus;
}

// The synthetic part's cores announce one thread each in leaf 0xB (a part
// without SMT, such as Arrow Lake); P-cores at even APIC IDs only.
std::vector<intel_cpu> without_smt(std::vector<intel_cpu> cpus) {
  for (intel_cpu& c : cpus)
    c.threads = 1;
  return cpus;
}

// The P-cores' odd threads are off; the cores still announce two.
std::vector<intel_cpu> ht_disabled(const std::vector<intel_cpu>& all) {
  std::vector<intel_cpu> cpus;
  for (const intel_cpu& c : all)
    if (c.type != P || c.apic_id % 2 == 0) cpus.push_back(c);
  return cpus;
}

// The E-cores' L2 clusters as large as a P-core's L2.
std::vector<intel_cpu> equal_l2(std::vector<intel_cpu> cpus) {
  for (intel_cpu& c : cpus)
    if (c.type == E) c.caches[2] = cache(3, 2, 8, 1280);
  return cpus;
}

std::optional<cpu_record> probe(const fake_machine& m, table_platform** platform = nullptr) {
  table_platform& p = m.install();
  if (platform != nullptr) *platform = &p;
  stream_capture cap;
  std::optional<cpu_record> cpu = probe_cpu();
  if (cpu) fill_peak_estimate(*cpu);  // as the run sequence does before any output
  EXPECT_EQ(cap.err(), "");
  return cpu;
}

TEST(HybridIntel, CoresThreadsAndCachesPerType) {
  struct row {
    const char* name;
    std::vector<intel_cpu> cpus;
    std::vector<core_type_record> types;
    std::vector<cache_size_count> l1d, l2, l3;
  };
  const row rows[] = {
      {"P-cores with two threads, E and low-power E-cores",
       part(2, 2, 4, 2),
       {{CORE_PERFORMANCE, 2, 4, 2, 5000, FREQUENCY_CPUID},
        {CORE_EFFICIENCY, 4, 4, 1, 3800, FREQUENCY_CPUID},
        {CORE_LOW_POWER, 2, 2, 1, 2500, FREQUENCY_CPUID}},
       {{48 * KB, 2}, {32 * KB, 6}},
       {{1280 * KB, 2}, {2048 * KB, 2}},  // a cluster of E-cores, one of low-power ones
       {{12 * 1024 * KB, 1}}},            // the low-power cores add no L3
      {"no core runs two threads",
       part(2, 1, 4, 0),
       {{CORE_PERFORMANCE, 2, 2, 2, 5000, FREQUENCY_CPUID},
        {CORE_EFFICIENCY, 4, 4, 1, 3800, FREQUENCY_CPUID}},
       {{48 * KB, 2}, {32 * KB, 4}},
       {{1280 * KB, 2}, {2048 * KB, 1}},
       {{12 * 1024 * KB, 1}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    table_platform* p = nullptr;
    const std::optional<cpu_record> cpu = probe(intel_machine(r.cpus), &p);
    ASSERT_TRUE(cpu.has_value());
    EXPECT_EQ(cpu->topology.core_types, r.types);
    EXPECT_EQ(cpu->cach.sizes[1], r.l1d);
    EXPECT_EQ(cpu->cach.sizes[2], r.l2);
    EXPECT_EQ(cpu->cach.sizes[3], r.l3);
    // The facts come from the one binding pass of the APIC method.
    EXPECT_EQ(p->bind_count(), r.cpus.size());
  }
}

TEST(HybridIntel, HtDisabledKeepsWhatTheCoresSupport) {
  // The P-cores' odd threads are off: each P-core runs one of its two threads.
  const std::optional<cpu_record> cpu = probe(intel_machine(ht_disabled(part(2, 2, 4, 0))));
  ASSERT_TRUE(cpu.has_value());
  EXPECT_EQ(cpu->topology.core_types,
            (std::vector<core_type_record>{{CORE_PERFORMANCE, 2, 2, 2, 5000, FREQUENCY_CPUID},
                                           {CORE_EFFICIENCY, 4, 4, 1, 3800, FREQUENCY_CPUID}}));
}

TEST(HybridIntel, OneSizeForCachesOfEqualSize) {
  // The E-cores' L2 clusters are as large as a P-core's L2.
  const std::optional<cpu_record> cpu = probe(intel_machine(equal_l2(part(2, 2, 4, 0))));
  ASSERT_TRUE(cpu.has_value());
  EXPECT_EQ(cpu->cach.sizes[2], (std::vector<cache_size_count>{{1280 * KB, 3}}));
  EXPECT_EQ(cpu->cach.L2.num_caches, 3u);
}

TEST(HybridIntel, PerformanceCoresComeFirstWhereverTheyAre) {
  // Low-power cores first, then E-cores, the P-cores last.
  std::vector<intel_cpu> cpus = part(1, 2, 4, 2);
  std::rotate(cpus.begin(), cpus.begin() + 2, cpus.end());
  std::rotate(cpus.begin(), cpus.begin() + 4, cpus.end());
  const std::optional<cpu_record> cpu = probe(intel_machine(cpus));
  ASSERT_TRUE(cpu.has_value());
  ASSERT_EQ(cpu->topology.core_types.size(), 3u);
  EXPECT_EQ(cpu->topology.core_types[0].type, CORE_PERFORMANCE);
  EXPECT_EQ(cpu->topology.core_types[2].type, CORE_LOW_POWER);
  EXPECT_EQ(cpu->cach.sizes[1], (std::vector<cache_size_count>{{48 * KB, 1}, {32 * KB, 6}}));
}

TEST(HybridIntel, UnknownCoreTypesAreCountedLast) {
  std::vector<intel_cpu> cpus = part(1, 2, 2, 0);
  cpus.back().type = 0x99;
  const std::optional<cpu_record> cpu = probe(intel_machine(cpus));
  ASSERT_TRUE(cpu.has_value());
  EXPECT_EQ(cpu->topology.core_types,
            (std::vector<core_type_record>{{CORE_PERFORMANCE, 1, 2, 2, 5000, FREQUENCY_CPUID},
                                           {CORE_EFFICIENCY, 1, 1, 1, 3800, FREQUENCY_CPUID},
                                           {CORE_UNKNOWN, 1, 1, 1, 3800, FREQUENCY_CPUID}}));
}

TEST(HybridIntel, FlagWithOneCoreTypeGivesOneType) {
  std::vector<intel_cpu> cpus = part(4, 2, 0, 0);
  const std::optional<cpu_record> cpu = probe(intel_machine(cpus));
  ASSERT_TRUE(cpu.has_value());
  EXPECT_EQ(cpu->topology.core_types,
            (std::vector<core_type_record>{{CORE_PERFORMANCE, 4, 8, 2, 5000, FREQUENCY_CPUID}}));
}

TEST(HybridIntel, WithoutTheFlagNothingMoreIsRead) {
  const std::vector<intel_cpu> cpus = part(2, 2, 4, 2);
  table_platform* hybrid = nullptr;
  table_platform* plain = nullptr;
  const std::optional<cpu_record> with = probe(intel_machine(cpus, true), &hybrid);
  const uint64_t hybrid_cpuid = hybrid->cpuid_count();
  const std::optional<cpu_record> without = probe(intel_machine(cpus, false), &plain);
  ASSERT_TRUE(with && without);
  EXPECT_TRUE(without->topology.core_types.empty());
  EXPECT_EQ(plain->bind_count(), cpus.size());
  // With the flag, each processor also answers leaf 4 up to its empty subleaf,
  // 0x1A and 0x16: 7 executions on the 4 P and 4 E threads, 6 on the 2
  // low-power ones (no L3 descriptor).
  EXPECT_EQ(hybrid_cpuid - plain->cpuid_count(), 8u * 7 + 2 * 6);
  // The report's counts of the first processor's descriptors stay as they were.
  EXPECT_EQ(without->cach.L3.num_caches, 1u);
}

// One logical processor of a synthetic AMD part with leaf 0x80000026: two
// threads per core, `p_cores` performance cores, then `e_cores` efficiency
// cores and `lp_cores` low-power cores (core types 0, 1 and 2 of EBX[31:28]).
fake_machine amd_machine(uint32_t heterogeneous, uint32_t p_cores, uint32_t e_cores,
                         uint32_t lp_cores = 0, uint32_t leaf1_eax = 0x00870F10) {
  const uint32_t n = 2 * (p_cores + e_cores + lp_cores);
  fake_machine m(n);
  m.vendor(AMD, 0x10, 0x80000026).brand("AMD Hybrid Test CPU");
  m.all(0x80000001, 0, {0, 0, 1u << 22, 0})  // topology extensions
      .all(0x80000008, 0, {0, 0, n - 1, 0})
      .all(0x8000001E, 0, {0, 1u << 8, 0, 0});
  for (uint32_t i = 0; i < n; ++i) {
    const bool e = i >= 2 * p_cores;
    const uint32_t type = i >= 2 * (p_cores + e_cores) ? 2 : e ? 1 : 0;
    const uint32_t apic = e ? 16 + i - 2 * p_cores : i;
    m.on(i, 1, 0, {leaf1_eax, apic << 24, 0, 0});
    m.on(i, 0x80000026, 0, {(heterogeneous << 30) | 1, (type << 28) | 2, 1u << 8, apic});
    m.on(i, 0x8000001D, 0, cache(1, 1, 2, 48));
    m.on(i, 0x8000001D, 1, cache(2, 1, 2, 32));
    m.on(i, 0x8000001D, 2, cache(3, 2, 2, 1024));
    m.on(i, 0x8000001D, 3, e ? cache(3, 3, 16, 8192) : cache(3, 3, 8, 16384));
  }
  return m;
}

TEST(HybridAmd, OneBindingPassReadsEveryProcessor) {
  table_platform* p = nullptr;
  const std::optional<cpu_record> cpu = probe(amd_machine(1, 4, 8), &p);
  ASSERT_TRUE(cpu.has_value());
  EXPECT_TRUE(cpu->hybrid);
  EXPECT_EQ(p->bind_count(), 24u);
  EXPECT_EQ(cpu->topology.smt_available, 2u);
  EXPECT_EQ(cpu->topology.core_types,
            (std::vector<core_type_record>{{CORE_PERFORMANCE, 4, 8, 2, -1},
                                           {CORE_EFFICIENCY, 8, 16, 2, -1}}));
  EXPECT_EQ(cpu->cach.sizes[3], (std::vector<cache_size_count>{{16384 * KB, 1}, {8192 * KB, 1}}));
  EXPECT_EQ(cpu->cach.L3.num_caches, 2u);
  EXPECT_EQ(cpu->cach.sizes[2], (std::vector<cache_size_count>{{1024 * KB, 12}}));
}

// With core types the counts are the walk's, of the processors it reached:
// the sockets too, however many processors are online.
TEST(HybridAmd, CountsHoldTheProcessorsWalked) {
  fake_machine m = amd_machine(1, 4, 8);
  m.options().online_processors = 48;
  const std::optional<cpu_record> cpu = probe(m);
  ASSERT_TRUE(cpu.has_value());
  EXPECT_EQ(cpu->topology.sockets, 1u);
  EXPECT_TRUE(counts_reachable_processors(cpu->topology));
  fake_machine plain = amd_machine(0, 4, 8);
  plain.options().online_processors = 48;
  const std::optional<cpu_record> whole = probe(plain);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->topology.sockets, 2u);  // CPUID's packages over the online processors
  EXPECT_FALSE(counts_reachable_processors(whole->topology));
}

TEST(HybridAmd, WithoutTheFlagNothingIsWalked) {
  table_platform* p = nullptr;
  const std::optional<cpu_record> cpu = probe(amd_machine(0, 4, 8), &p);
  ASSERT_TRUE(cpu.has_value());
  EXPECT_FALSE(cpu->hybrid);
  EXPECT_EQ(p->bind_count(), 0u);  // the counts are CPUID's for the package
  EXPECT_EQ(cpu->topology.smt_available, 2u);
  EXPECT_TRUE(cpu->topology.core_types.empty());
  EXPECT_TRUE(cpu->topology.processors.empty());
}

TEST(HybridAmd, RefusedBindingEndsTheProbe) {
  fake_machine m = amd_machine(1, 1, 2);
  m.options().refused_bindings = {4};
  m.install();
  stream_capture cap;
  EXPECT_FALSE(probe_cpu().has_value());
  EXPECT_EQ(cap.err(), "[ERROR]: Failed binding to CPU 4\n");
}

TEST(HybridAmd, LeafBelow80000026IsNotRead) {
  fake_machine m = amd_machine(1, 1, 2);
  m.vendor(AMD, 0x10, 0x80000025);
  table_platform* p = nullptr;
  const std::optional<cpu_record> cpu = probe(m, &p);
  ASSERT_TRUE(cpu.has_value());
  EXPECT_FALSE(cpu->hybrid);
  EXPECT_TRUE(cpu->topology.core_types.empty());
}

// The counting on its own: sharing masks decide which processors share a
// cache, sizes come from each processor's own descriptor.
TEST(HybridCount, CachesOfEachProcessorsOwnDescriptor) {
  auto with_l2 = [](uint32_t apic, core_type t, int32_t size, uint32_t mask) {
    processor_record p;
    p.apic_id = apic;
    p.core = t;
    p.caches[2] = {size, mask, true};
    return p;
  };
  const std::vector<processor_record> cpus = {
      with_l2(0x10, CORE_EFFICIENCY, 2048, 0x7),  with_l2(0x12, CORE_EFFICIENCY, 2048, 0x7),
      with_l2(0x00, CORE_PERFORMANCE, 1280, 0x1), with_l2(0x01, CORE_PERFORMANCE, 1280, 0x1),
      with_l2(0x02, CORE_PERFORMANCE, 1280, 0x1), processor_record{}};  // the last has no L2
  EXPECT_EQ(count_cache_sizes(cpus, 2), (std::vector<cache_size_count>{{1280, 2}, {2048, 1}}));
  EXPECT_TRUE(count_cache_sizes(cpus, 3).empty());
  EXPECT_TRUE(count_core_types({}).empty());
}

// The report's texts of the lines about cores, caches and frequency.
std::map<report_field_kind, std::string> texts_of(const cpu_record& cpu) {
  std::map<report_field_kind, std::string> texts;
  for (const report_field& f : build_report_model(x86_facts_of(cpu), display_options{}).fields)
    if (f.kind >= FIELD_MAX_FREQUENCY && f.kind != FIELD_AVX && f.kind != FIELD_FMA)
      texts[f.kind] = f.value.value_or("(none)");
  return texts;
}

// Every rule of the texts on a synthetic part, and the same texts whichever
// processor the program starts on (the last one: a low-power core where there
// is one). Coffee Lake reports no vector extensions here: one operation per
// unit and cycle.
TEST(HybridReport, TextsPerRule) {
  struct row {
    const char* name;
    std::vector<intel_cpu> cpus;
    std::map<report_field_kind, std::string> texts;
  };
  const row rows[] = {
      {"P, E and low-power E-cores; the low-power ones add no L3",
       part(2, 2, 4, 2),
       {{FIELD_MAX_FREQUENCY, "5.000 GHz"},
        {FIELD_CORES, "8 cores (2P + 4E + 2LP-E, 10 threads)"},
        {FIELD_L1I, "32KB + 64KB (448KB Total)"},
        {FIELD_L1D, "48KB + 32KB (288KB Total)"},
        {FIELD_L2, "1.25MB + 2MB (6.5MB Total)"},
        {FIELD_L3, "12MB"},
        // 2 x 5 GHz x 2 units + 4 x 3.8 GHz x 2 + 2 x 2.5 GHz x 2
        {FIELD_PEAK, "60.40 GFLOP/s"}}},
      {"no core runs two threads",
       without_smt(part(2, 1, 4, 0)),
       {{FIELD_MAX_FREQUENCY, "5.000 GHz"},
        {FIELD_CORES, "6 cores (2P + 4E)"},
        {FIELD_L1I, "32KB + 64KB (320KB Total)"},
        {FIELD_L1D, "48KB + 32KB (224KB Total)"},
        {FIELD_L2, "1.25MB + 2MB (4.5MB Total)"},
        {FIELD_L3, "12MB"},
        {FIELD_PEAK, "50.40 GFLOP/s"}}},
      {"HT disabled on the P-cores",
       ht_disabled(part(2, 2, 4, 0)),
       {{FIELD_MAX_FREQUENCY, "5.000 GHz"},
        {FIELD_CORES, "6 cores (2P + 4E, HT disabled)"},
        {FIELD_L1I, "32KB + 64KB (320KB Total)"},
        {FIELD_L1D, "48KB + 32KB (224KB Total)"},
        {FIELD_L2, "1.25MB + 2MB (4.5MB Total)"},
        {FIELD_L3, "12MB"},
        {FIELD_PEAK, "50.40 GFLOP/s"}}},
      {"L2 caches of one size on both kinds of core",
       equal_l2(part(2, 2, 4, 0)),
       {{FIELD_MAX_FREQUENCY, "5.000 GHz"},
        {FIELD_CORES, "6 cores (2P + 4E, 8 threads)"},
        {FIELD_L1I, "32KB + 64KB (320KB Total)"},
        {FIELD_L1D, "48KB + 32KB (224KB Total)"},
        {FIELD_L2, "1.25MB (3.75MB Total)"},
        {FIELD_L3, "12MB"},
        {FIELD_PEAK, "50.40 GFLOP/s"}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<intel_cpu> last_first = r.cpus;
    std::rotate(last_first.rbegin(), last_first.rbegin() + 1, last_first.rend());
    for (const std::vector<intel_cpu>& cpus : {r.cpus, last_first}) {
      const std::optional<cpu_record> cpu = probe(intel_machine(cpus));
      ASSERT_TRUE(cpu.has_value());
      EXPECT_EQ(texts_of(*cpu), r.texts);
    }
  }
}

// A part that announces hybrid cores but has one kind only reports what the
// same part without the announcement reports.
TEST(HybridReport, FlagWithOneCoreTypeKeepsTheCommonTexts) {
  const std::optional<cpu_record> with = probe(intel_machine(part(4, 2, 0, 0), true));
  const std::optional<cpu_record> without = probe(intel_machine(part(4, 2, 0, 0), false));
  ASSERT_TRUE(with && without);
  EXPECT_EQ(texts_of(*with), texts_of(*without));
  EXPECT_EQ(texts_of(*with)[FIELD_CORES], "4 cores (8 threads)");
  const report_model model = build_report_model(x86_facts_of(*with), {});
  EXPECT_EQ(model.facts.core_kinds.size(), 1u);
}

// AMD's compact cores: per-size L3 texts; the facts give one entry per kind
// of core and per size.
TEST(HybridReport, AmdCoresAndCaches) {
  const std::optional<cpu_record> cpu = probe(amd_machine(1, 4, 8));
  ASSERT_TRUE(cpu.has_value());
  const report_model model = build_report_model(x86_facts_of(*cpu), {});
  const std::map<report_field_kind, std::string> texts = texts_of(*cpu);
  EXPECT_EQ(texts.at(FIELD_CORES), "12 cores (4P + 8E, 24 threads)");
  EXPECT_EQ(texts.at(FIELD_L3), "16MB + 8MB (24MB Total)");
  EXPECT_EQ(texts.at(FIELD_L2), "1MB (12MB Total)");
  EXPECT_EQ(texts.at(FIELD_MAX_FREQUENCY), "Unknown");
  EXPECT_EQ(texts.at(FIELD_PEAK), "Unknown");
  const core_facts* cores = &model.facts.topology;
  const std::vector<core_kind>& kinds = model.facts.core_kinds;
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds[0].type, "P");
  EXPECT_EQ(kinds[1].type, "E");
  EXPECT_EQ(kinds[1].threads, 16u);
  EXPECT_EQ(cores->cores, 12u);
  EXPECT_EQ(cores->threads, 24u);
  const cache_facts* l3 = &model.facts.caches[3];
  ASSERT_TRUE(l3->present);
  ASSERT_EQ(l3->entries.size(), 2u);
  EXPECT_EQ(l3->entries[0].size_bytes, 16u << 20);
  EXPECT_EQ(l3->entries[1].size_bytes, 8u << 20);
}

// A Zen 6-like part with three core types, each with its own leaf 0x16
// maximum: low-power cores count as "LP-E", and every type has the two FP units
// of the performance cores at its own frequency.
TEST(HybridReport, AmdLowPowerCores) {
  fake_machine m = amd_machine(1, 4, 8, 2, 0x00B50F00);
  m.vendor(AMD, 0x16, 0x80000026);
  for (uint32_t i = 0; i < 28; ++i)
    m.on(i, 0x16, 0, {2000, i < 8 ? 5000u : i < 24 ? 4000u : 3000u, 100, 0});
  const std::optional<cpu_record> cpu = probe(m);
  ASSERT_TRUE(cpu.has_value());
  EXPECT_EQ(cpu->uarch.name, "Zen 6");
  EXPECT_EQ(cpu->topology.core_types,
            (std::vector<core_type_record>{{CORE_PERFORMANCE, 4, 8, 2, 5000, FREQUENCY_CPUID},
                                           {CORE_EFFICIENCY, 8, 16, 2, 4000, FREQUENCY_CPUID},
                                           {CORE_LOW_POWER, 2, 4, 2, 3000, FREQUENCY_CPUID}}));
  const std::map<report_field_kind, std::string> texts = texts_of(*cpu);
  EXPECT_EQ(texts.at(FIELD_CORES), "14 cores (4P + 8E + 2LP-E, 28 threads)");
  EXPECT_EQ(texts.at(FIELD_MAX_FREQUENCY), "5.000 GHz");
  // No vector extension: one operation per unit and cycle,
  // 4 x 5 GHz x 2 + 8 x 4 GHz x 2 + 2 x 3 GHz x 2.
  EXPECT_EQ(texts.at(FIELD_PEAK), "116.00 GFLOP/s");
  // A core type value the program does not know counts in the cores only.
  fake_machine unknown = amd_machine(1, 4, 8, 2, 0x00B50F00);
  for (uint32_t i = 24; i < 28; ++i)
    unknown.on(i, 0x80000026, 0, {(1u << 30) | 1, (3u << 28) | 2, 1u << 8, 16 + i - 8});
  const std::optional<cpu_record> other = probe(unknown);
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(texts_of(*other).at(FIELD_CORES), "14 cores (4P + 8E, 28 threads)");
}

// Random rows on processors that announce hybrid cores never crash the
// per-processor reads, and the counts cover every processor once.
TEST(HybridSweep, RandomRegistersStaySound) {
  std::mt19937 rng(20261220);
  auto any = [&rng] { return static_cast<uint32_t>(rng()); };
  auto small = [&rng](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  constexpr uint32_t LEAVES[] = {1,          4,          0xB,        0x16,       0x1A,
                                 0x80000001, 0x80000008, 0x8000001D, 0x8000001E, 0x80000026};
  int counted = 0;
  for (int round = 0; round < 200; ++round) {
    const std::size_t n = 1 + small(12);
    fake_machine m(n);
    const bool intel = small(2) == 0;
    m.vendor(intel ? INTEL : AMD, 0x10 + small(0x10), 0x80000020 + small(0x10));
    for (uint32_t leaf : LEAVES)
      for (uint32_t sub = 0; sub < 5; ++sub)
        for (std::size_t cpu = 0; cpu < n; ++cpu)
          m.on(cpu, leaf, sub, {any(), any(), any(), any()});
    // Valid cache types now and then so the walks get past subleaf 0.
    for (uint32_t sub = 0; sub < 4; ++sub)
      if (small(2) == 0)
        m.all(intel ? 4 : 0x8000001D, sub, {1 + small(3) + ((1 + small(3)) << 5), any(), any(), 0});
    m.all(7, 0, {any(), any(), any(), any() | (1u << 15)});
    m.all(0x80000026, 0, {any() | (1u << 30), any(), any(), any()});
    m.options().ignore_subleaf = small(6) == 0;
    m.install();
    stream_capture cap;
    const std::optional<cpu_record> cpu = probe_cpu();
    if (!cpu) continue;
    SCOPED_TRACE(round);
    if (!cpu->hybrid) {  // AMD below leaf 0x80000026
      EXPECT_TRUE(cpu->topology.core_types.empty());
      continue;
    }
    ASSERT_EQ(cpu->topology.processors.size(), n);
    ++counted;
    uint32_t threads = 0;
    for (const core_type_record& t : cpu->topology.core_types) {
      EXPECT_GE(t.cores, 1u);
      EXPECT_GE(t.threads, t.cores);
      threads += t.threads;
    }
    EXPECT_EQ(threads, n);
  }
  EXPECT_GT(counted, 20);  // the per-processor reads ran often enough to mean something
}

}  // namespace
}  // namespace wafertop
