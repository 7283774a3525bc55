/*
 * Checks how sockets, cores, threads and caches are counted from CPUID on made-up x86 machines. A
 * builder fills a fake machine with register rows, the test installs it, and the cache probe runs
 * before the topology probe, which fills the cache counts into the record it is handed. Intel
 * counts come from the APIC IDs read while bound to one processor after another; AMD counts come
 * from CPUID's per-package numbers and the number of online processors, with no binding. The last
 * test feeds random registers through the whole CPU probe and checks only bounds.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "arch/x86/caches.hpp"
#include "arch/x86/probe_cpu.hpp"
#include "arch/x86/topology.hpp"
#include "arch/x86/x86_facts.hpp"
#include "cli/diagnostics.hpp"
#include "report/fields.hpp"
#include "report/model.hpp"
#include "support/fake_machine.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

using test::AMD;
using test::fake_machine;
using test::INTEL;

// A subleaf of leaf 0xB: level type, shift to the next level, processors at it.
constexpr cpuid_regs level(uint32_t type, uint32_t shift, uint32_t count) {
  // EAX holds the shift, EBX the count and ECX[15:8] the type: level(2, 3, 8) is {3, 8, 0x200, 0}.
  // EDX is left for the x2APIC ID of each processor.
  return {shift, count, type << 8, 0};
}
// A 32 KB descriptor of leaf 4 or 0x8000001D shared by `sharing` logical processors.
constexpr cpuid_regs cache(uint32_t type, uint32_t lvl, uint32_t sharing) {
  // EAX has the type in bits 4:0, the level in 7:5 and sharing minus one from bit 14. EBX and ECX
  // also store values less one: 8 ways * 64 bytes * 64 sets = 32768 bytes. A sharing of 0 would
  // wrap.
  return {type | (lvl << 5) | ((sharing - 1) << 14), (7u << 22) | 63u, 63, 0};
}

// Core numbers are per package, cache numbers for the whole machine: two packages of 8 threads on
// 4 cores are {2, 8, 4, 2, 2, {8, 8, 8, 2}}.
struct counts {
  uint32_t sockets, logical_cores, physical_cores, smt_supported, smt_available;
  uint32_t num_caches[4];  // L1i, L1d, L2, L3
};

// want.num_caches has four entries, so the loop relies on LEVELS being no more than four and on
// level(i) using the same order.
void expect_counts(const topology_record& t, const cache_record& c, const counts& want) {
  EXPECT_EQ(t.sockets, want.sockets);
  EXPECT_EQ(t.logical_cores, want.logical_cores);
  EXPECT_EQ(t.physical_cores, want.physical_cores);
  EXPECT_EQ(t.smt_supported, want.smt_supported);
  EXPECT_EQ(t.smt_available, want.smt_available);
  for (std::size_t i = 0; i < cache_record::LEVELS; ++i)
    EXPECT_EQ(c.level(i).num_caches, want.num_caches[i]) << "level " << i;
}

// Runs the cache and topology probes on the installed machine, verbose.
struct probe_run {
  // Empty when the cache probe failed; the topology may still be there, since it is probed either
  // way.
  std::optional<cache_record> cach;
  std::optional<topology_record> topo;
  std::string err;
};
// The capture starts before the probes and verbosity is switched back off before the text is read,
// so err holds what both probes wrote, warnings included.
probe_run run_probes(const cpu_record& cpu) {
  stream_capture cap;
  set_verbosity(true);
  probe_run r;
  r.cach = probe_caches(cpu);
  // The topology probe needs a record to write its counts into, so a failed cache probe is
  // replaced by an empty one.
  cache_record levels = r.cach.value_or(cache_record{});
  r.topo = probe_topology(cpu, levels);
  // Copies the counted record back, but only over a successful cache probe, so that a failure
  // stays visible to the test.
  if (r.cach) r.cach = levels;
  set_verbosity(false);
  r.err = cap.err();
  return r;
}

// Bypasses probe_cpu, so the highest leaf has to be given here as well as to the fake machine, and
// the two should agree.
cpu_record intel_cpu(uint32_t max_std) {
  cpu_record cpu;
  cpu.vendor = VENDOR_INTEL;
  cpu.max_std_level = max_std;
  cpu.max_ext_level = 0x80000008;
  return cpu;
}

// An Intel machine with x2APIC leaf 0xB levels and the given x2APIC IDs.
fake_machine x2apic_machine(const std::vector<uint32_t>& ids, const std::vector<cpuid_regs>& levels,
                            const std::vector<cpuid_regs>& caches) {
  // One processor for each ID, and its index, not its ID, is what the probe binds to.
  fake_machine m(ids.size());
  m.vendor(INTEL, 0xB, 0x80000008);
  // Leaf 4 reads the same on every processor, so sharing is judged from the IDs alone.
  for (uint32_t i = 0; i < caches.size(); ++i)
    m.all(4, i, caches[i]);
  // Every subleaf repeats the ID of its processor in EDX; shift and count are common to all.
  for (std::size_t cpu = 0; cpu < ids.size(); ++cpu) {
    for (uint32_t s = 0; s < levels.size(); ++s) {
      cpuid_regs r = levels[s];
      r.edx = ids[cpu];  // CPUID.(EAX=0BH,ECX=*):EDX is the x2APIC ID
      m.on(cpu, 0xB, s, r);
    }
  }
  return m;
}

// An Intel machine without leaf 0xB: leaf 1 and leaf 4 describe one package.
fake_machine legacy_machine(const std::vector<uint32_t>& ids, uint32_t logical_ids, uint32_t cores,
                            const std::vector<cpuid_regs>& caches) {
  // The highest leaf is 0xA, which rules out leaf 0xB and leaves the probe with leaves 1 and 4.
  fake_machine m(ids.size());
  m.vendor(INTEL, 0xA, 0x80000008);
  for (uint32_t i = 0; i < caches.size(); ++i) {
    cpuid_regs r = caches[i];
    // Cores per package less one go into EAX[31:26]: 8 cores store 7. The field has six bits, so
    // cores must be from 1 to 64.
    r.eax |= (cores - 1) << 26;
    m.all(4, i, r);
  }
  // EBX of leaf 1 takes the ID in bits 31:24 and the logical IDs per package in 23:16, so an ID
  // above 255 does not fit.
  for (std::size_t cpu = 0; cpu < ids.size(); ++cpu)
    m.on(cpu, 1, 0, {0, (ids[cpu] << 24) | (logical_ids << 16), 0, 0});
  return m;
}

// Both ends count: range(0, 6, 2) is 0, 2, 4, 6. The step must not be 0, and last plus step must
// fit in 32 bits or the loop never ends.
std::vector<uint32_t> range(uint32_t first, uint32_t last, uint32_t step = 1) {
  std::vector<uint32_t> v;
  for (uint32_t i = first; i <= last; i += step)
    v.push_back(i);
  return v;
}

// Takes its first list by value, so the caller's list is not changed.
std::vector<uint32_t> join(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each expected row follows from shifting IDs. Two neighbouring IDs that differ only below the SMT
// shift are threads of one core; IDs that differ at or above the package shift are separate
// sockets.
TEST(IntelTopology, CountsFromApicIds) {
  // Shift 1 gives the core and shift 3 the package: IDs 0 to 7 have four values of ID >> 1 and one
  // of ID >> 3, so 4 cores in 1 package.
  const std::vector<cpuid_regs> ht4 = {level(1, 1, 2), level(2, 3, 8)};
  // L1d, L1i, L2 per core (2 threads), L3 shared by 16
  const std::vector<cpuid_regs> caches = {cache(1, 1, 2), cache(2, 1, 2), cache(3, 2, 2),
                                          cache(3, 3, 16)};
  struct row {
    const char* name;
    fake_machine machine;
    counts want;
  };
  // HT off leaves IDs 0, 2, 4, 6: leaf 0xB still says 2 threads supported, but 1 is available.
  // With legacy leaves the same situation gives 1 for both. Where the SMT level stands alone its
  // shift also marks the package, so IDs 0 to 3 make 2 sockets of one core. Shifts of 40 and 4095
  // leave nothing of the ID, so all four processors fall into one core.
  const row rows[] = {
      {"4 cores, 8 threads",
       x2apic_machine(range(0, 7), ht4, caches),
       {1, 8, 4, 2, 2, {4, 4, 4, 1}}},
      {"same with HT off",
       x2apic_machine(range(0, 6, 2), ht4, caches),
       {1, 4, 4, 2, 1, {4, 4, 4, 1}}},
      {"3 processors allowed: both threads of one core, one of the next",
       x2apic_machine(range(0, 2), ht4, caches),
       {1, 3, 2, 2, 2, {2, 2, 2, 1}}},
      {"two packages",
       x2apic_machine(join(range(0, 7), range(16, 23)), {level(1, 1, 2), level(2, 4, 16)}, caches),
       {2, 8, 4, 2, 2, {8, 8, 8, 2}}},
      {"package numbers at or above the processor count",
       x2apic_machine({0x100, 0x200}, {level(1, 0, 1), level(2, 8, 1)}, caches),
       {2, 1, 1, 1, 1, {2, 2, 2, 2}}},
      // Only an L1d and an L3 descriptor: each counts its own level.
      {"x2APIC IDs near 2^32",
       x2apic_machine({0xFFFFFFFE, 0xFFFFFFFF}, ht4, {cache(1, 1, 1), cache(3, 3, 16)}),
       {1, 2, 1, 2, 2, {0, 2, 0, 1}}},
      {"384 L1 data caches, one per processor",
       x2apic_machine(range(0, 383), {level(1, 0, 1), level(2, 9, 384)},
                      {cache(2, 1, 1), cache(1, 1, 1), cache(3, 2, 1), cache(3, 3, 512)}),
       {1, 384, 384, 1, 1, {384, 384, 384, 1}}},
      {"shifts beyond 32 bits",
       x2apic_machine(range(0, 3), {level(1, 40, 2), level(2, 4095, 8)}, caches),
       {1, 4, 1, 2, 4, {2, 2, 2, 1}}},
      {"SMT level alone",
       x2apic_machine(range(0, 3), {level(1, 1, 2)}, caches),
       {2, 2, 1, 2, 2, {2, 2, 2, 1}}},
      {"legacy leaves, 8 cores of 2 threads",
       legacy_machine(range(0, 15), 16, 8, caches),
       {1, 16, 8, 2, 2, {8, 8, 8, 1}}},
      {"legacy leaves, HT off",
       legacy_machine(range(0, 14, 2), 16, 8, caches),
       {1, 8, 8, 1, 1, {8, 8, 8, 1}}},
  };
  // Each row installs its own machine, replacing the one before.
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    table_platform& p = r.machine.install();
    // The row's name decides the highest leaf handed to the probes and the warning expected, so a
    // row built by legacy_machine must have a name starting with "legacy".
    const bool legacy = std::string(r.name).rfind("legacy", 0) == 0;
    const probe_run run = run_probes(intel_cpu(legacy ? 0xA : 0xB));
    ASSERT_TRUE(run.cach && run.topo) << run.err;
    expect_counts(*run.topo, *run.cach, r.want);
    // Counts the processors of all packages, unlike logical_cores: 16 and 8 in the row with two
    // packages.
    EXPECT_EQ(run.topo->logical_total, p.logical_processor_count());
    // The process stays bound to the last processor.
    EXPECT_EQ(p.current_processor(), p.logical_processor_count() - 1);
    const std::string smt_warning =
        "[WARNING]: Can't read SMT from cpuid (needed level is 0x0000000B, max is 0x0000000A)\n";
    EXPECT_EQ(run.err, legacy ? smt_warning : "");
  }
}

// A highest leaf of 0xD promises leaf 0xB, but no rows are set for it. The probe must then fall
// back as if it were absent, and the warning still names 0xB as needed.
TEST(IntelTopology, EmptyLeaf0BUsesLegacyLeaves) {
  fake_machine m = legacy_machine(range(0, 3), 4, 2, {cache(1, 1, 2)});
  // Set after the builder to raise its highest leaf from 0xA; the rows for leaves 1 and 4 have to
  // stay.
  m.vendor(INTEL, 0xD, 0x80000008);
  m.install();
  const probe_run run = run_probes(intel_cpu(0xD));
  ASSERT_TRUE(run.topo);
  expect_counts(*run.topo, *run.cach, {1, 4, 2, 2, 2, {0, 2, 0, 0}});  // its one L1d
  EXPECT_EQ(
      run.err,
      "[WARNING]: Can't read SMT from cpuid (needed level is 0x0000000B, max is 0x0000000D)\n");
}

// A topology error has to end in an empty result with exactly one message, and with no bindings
// tried after the failure.
TEST(IntelTopology, ErrorsEndTheProbe) {
  const std::vector<cpuid_regs> caches = {cache(1, 1, 2), cache(3, 3, 16)};
  struct row {
    const char* name;
    fake_machine machine;
    std::set<int32_t> refused;
    const char* err;
    // Counts attempts, refused ones included: a refusal at processor 3 comes after 0, 1 and 2, so
    // 4. A missing SMT level is found before the first binding, so 0.
    uint64_t binds;
  };
  const row rows[] = {
      {"binding refused at processor 3",
       x2apic_machine(range(0, 7), {level(1, 1, 2), level(2, 3, 8)}, caches),
       {3},
       "[ERROR]: Failed binding to CPU 3\n",
       4},
      {"legacy binding refused at processor 0",
       legacy_machine(range(0, 3), 4, 4, caches),
       {0},
       "[ERROR]: Failed binding to CPU 0\n",
       1},
      {"no SMT level in leaf 0xB",
       x2apic_machine(range(0, 7), {level(2, 3, 8)}, caches),
       {},
       "[ERROR]: SMT level was not found when querying topology\n",
       0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The rows are const, so the refusals are set on a copy, before it is installed.
    fake_machine m = r.machine;
    m.options().refused_bindings = r.refused;
    table_platform& p = m.install();
    const bool legacy = std::string(r.name).rfind("legacy", 0) == 0;
    stream_capture cap;
    // Dereferenced without a check: the descriptors in these rows must be ones the cache probe
    // accepts.
    cache_record cach = *probe_caches(intel_cpu(legacy ? 0xA : 0xB));
    EXPECT_FALSE(probe_topology(intel_cpu(legacy ? 0xA : 0xB), cach).has_value());
    EXPECT_EQ(cap.err(), r.err);
    EXPECT_EQ(p.bind_count(), r.binds);
    EXPECT_EQ(cach.L1i.num_caches, 0u);  // nothing was counted
  }
}

// Without leaf 4 there is no cache record, yet a topology still comes back with every core count
// at 1 and sockets at 0.
TEST(IntelTopology, BelowLeaf4) {
  fake_machine(2).vendor(INTEL, 3, 0x80000008).install();
  const probe_run run = run_probes(intel_cpu(3));
  EXPECT_FALSE(run.cach);
  ASSERT_TRUE(run.topo);
  // An empty record stands in for the missing one, so the zeros for the caches hold by
  // construction.
  expect_counts(*run.topo, cache_record{}, {0, 1, 1, 1, 1, {0, 0, 0, 0}});
  EXPECT_NE(run.err.find("[WARNING]: Can't read topology information from cpuid (needed level is "
                         "0x00000004, max is 0x00000003)\n"),
            std::string::npos);
}

// Every subleaf returns the same valid row, so no terminating entry is ever met. The walks over
// leaves 4 and 0xB must stop at their limit of 64 and keep what they have read.
TEST(IntelTopology, CpuidIgnoringTheSubleafFinishes) {
  fake_machine m = x2apic_machine(range(0, 7), {level(1, 1, 2)}, {cache(1, 1, 2)});
  m.brand("Intel(R) Test CPU");
  m.options().ignore_subleaf = true;
  table_platform& p = m.install();
  stream_capture cap;
  set_verbosity(true);
  const std::optional<cpu_record> cpu = probe_cpu();
  set_verbosity(false);
  ASSERT_TRUE(cpu.has_value());
  EXPECT_EQ(cpu->cach.level_count, 64u);
  EXPECT_EQ(cpu->topology.smt_supported, 2u);
  EXPECT_NE(cap.err().find("Stopped reading cpuid leaf 0x00000004 after 64 subleaves"),
            std::string::npos);
  EXPECT_NE(cap.err().find("Stopped reading cpuid leaf 0x0000000B after 64 subleaves"),
            std::string::npos);
  // Bounds the whole probe: two full walks take 128 reads, and repeating them for each of the 8
  // processors would go past 400.
  EXPECT_LT(p.cpuid_count(), 400u);
}

// The extensions flag is separate from the highest extended leaf: with 0x8000001E present but the
// flag false, the probes still guess.
cpu_record amd_cpu(uint32_t max_ext, bool extensions) {
  cpu_record cpu;
  cpu.vendor = VENDOR_AMD;
  cpu.max_std_level = 0x10;
  cpu.max_ext_level = max_ext;
  cpu.topology_extensions = extensions;
  return cpu;
}

// An AMD machine: ECX[7:0] of 0x80000008, EBX[9:8] of 0x8000001E, the initial
// APIC IDs in leaf 1 and the descriptors of 0x8000001D.
fake_machine amd_machine(const std::vector<uint32_t>& ids, uint32_t logical_m1, uint32_t threads_m1,
                         const std::vector<cpuid_regs>& caches) {
  fake_machine m(ids.size());
  // The first two rows store values less one: 15 and 1 mean 16 logical processors and 2 threads
  // per core. The sizes in 0x80000005 and 0x80000006 are 32 KB for each L1, 512 KB for L2 and 32
  // units of 512 KB, so 16 MB, for L3.
  m.vendor(AMD, 0x10, 0x8000001E)
      .all(0x80000008, 0, {0, 0, logical_m1, 0})
      .all(0x8000001E, 0, {0, threads_m1 << 8, 0, 0})
      .all(0x80000005, 0, {0, 0, 32u << 24, 32u << 24})
      .all(0x80000006, 0, {0, 0, 512u << 16, 32u << 18});
  for (uint32_t i = 0; i < caches.size(); ++i)
    m.all(0x8000001D, i, caches[i]);
  for (std::size_t cpu = 0; cpu < ids.size(); ++cpu)
    m.on(cpu, 1, 0, {0, ids[cpu] << 24, 0, 0});
  return m;
}

// The counts per package are CPUID's and the packages are counted over the
// online processors, so no processor is bound to: a process allowed only some
// of them counts the whole machine.
TEST(AmdTopology, CountsFromExtendedLeaves) {
  // L1d, L1i, L2 per core, L3 shared by 16
  const std::vector<cpuid_regs> caches = {cache(1, 1, 2), cache(2, 1, 2), cache(3, 2, 2),
                                          cache(3, 3, 16)};
  struct row {
    const char* name;
    fake_machine machine;
    cpu_record cpu;
    counts want;
    std::optional<int32_t> online;  // none: the machine's processors
    bool smt_off;
    // Null means that both guessing messages must appear somewhere in the output; otherwise the
    // output must equal this text, "" included.
    const char* warning;
  };
  const char* no_1e =
      "[WARNING]: Can't read topology information from cpuid (needed extended level is "
      "0x8000001E, max is 0x8000001E and topology_extensions=false)\n";
  const char* guessing =
      "[WARNING]: Can't read topology information from cpuid (needed extended level is "
      "0x8000001D, max is 0x8000001E and topology_extensions=false). Guessing cache topology\n";
  // With 32 online processors at 16 per package there are 2 packages; 16 / 2 gives 8 L1 or L2
  // caches in each, 16 in all. SMT switched off halves logical_cores, but not the caches or
  // sockets. A guess takes one thread per core whatever 0x8000001E holds. In the last row 1
  // logical processor over 2 threads would give 0 cores, so the count is kept at 1.
  const row rows[] = {
      {"16 threads",
       amd_machine({0, 2, 4, 6, 8, 1, 3, 5, 7, 9, 10, 11, 12, 13, 14, 15}, 15, 1, caches),
       amd_cpu(0x8000001E, true),
       {1, 16, 8, 2, 2, {8, 8, 8, 1}},
       std::nullopt,
       false,
       ""},
      {"two packages of 16: caches of both",
       amd_machine(range(0, 31), 15, 1, caches),
       amd_cpu(0x8000001E, true),
       {2, 16, 8, 2, 2, {16, 16, 16, 2}},
       std::nullopt,
       false,
       ""},
      {"one thread of each core allowed: the whole machine",
       amd_machine(range(0, 14, 2), 15, 1, caches),
       amd_cpu(0x8000001E, true),
       {1, 16, 8, 2, 2, {8, 8, 8, 1}},
       16,
       false,
       ""},
      {"3 of 32 allowed: both packages",
       amd_machine(range(0, 2), 15, 1, caches),
       amd_cpu(0x8000001E, true),
       {2, 16, 8, 2, 2, {16, 16, 16, 2}},
       32,
       false,
       ""},
      {"SMT switched off: one thread of each core online",
       amd_machine(range(0, 14, 2), 15, 1, caches),
       amd_cpu(0x8000001E, true),
       {1, 8, 8, 2, 1, {8, 8, 8, 1}},
       std::nullopt,
       true,
       ""},
      {"SMT switched off on two packages",
       amd_machine(range(0, 30, 2), 15, 1, caches),
       amd_cpu(0x8000001E, true),
       {2, 8, 8, 2, 1, {16, 16, 16, 2}},
       std::nullopt,
       true,
       ""},
      {"one thread per core: SMT switched off changes nothing",
       amd_machine(range(0, 7), 7, 0, caches),
       amd_cpu(0x8000001E, true),
       {1, 8, 8, 1, 1, {4, 4, 4, 0}},
       std::nullopt,
       true,
       ""},
      {"without topology extensions, with L3: guessed",
       amd_machine(range(0, 7), 7, 1, caches),
       amd_cpu(0x8000001E, false),
       {1, 8, 8, 1, 1, {8, 8, 8, 1}},
       std::nullopt,
       false,
       nullptr},
      {"two packages without topology extensions: guessed for both",
       amd_machine(range(0, 15), 7, 1, caches),
       amd_cpu(0x8000001E, false),
       {2, 8, 8, 1, 1, {16, 16, 16, 2}},
       std::nullopt,
       false,
       nullptr},
      {"one logical processor per package but two threads per core",
       amd_machine({0, 1}, 0, 1, {cache(3, 3, 1)}),
       amd_cpu(0x8000001E, true),
       {1, 1, 1, 2, 2, {0, 0, 0, 1}},
       std::nullopt,
       false,
       ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fake_machine m = r.machine;
    // Separates the processors online from those the process may use: 3 IDs with 32 online must
    // still count two packages.
    m.options().online_processors = r.online;
    m.options().smt_off = r.smt_off;
    table_platform& p = m.install();
    const probe_run run = run_probes(r.cpu);
    ASSERT_TRUE(run.cach && run.topo) << run.err;
    expect_counts(*run.topo, *run.cach, r.want);
    EXPECT_EQ(p.bind_count(), 0u);
    // With no binding nothing was read on individual processors, so the list has to stay empty.
    EXPECT_TRUE(run.topo->processors.empty());
    if (r.warning != nullptr) {
      EXPECT_EQ(run.err, r.warning);
    } else {
      EXPECT_NE(run.err.find(no_1e), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(guessing), std::string::npos) << run.err;
    }
  }
}

// The guess gives each core its own L1 caches and L2; with no L3 size reported, the L3 count is 0
// and not 1.
TEST(AmdTopology, GuessWithoutL3CountsOneL2PerCore) {
  fake_machine m = amd_machine(range(0, 1), 1, 0, {});
  // Replaces the builder's row, which reports an L3; EDX is now 0.
  m.all(0x80000006, 0, {0, 0, 1024u << 16, 0});  // Athlon 64 X2: no L3
  m.install();
  const probe_run run = run_probes(amd_cpu(0x80000018, false));
  ASSERT_TRUE(run.cach && run.topo);
  expect_counts(*run.topo, *run.cach, {1, 2, 2, 1, 1, {2, 2, 2, 0}});
}

TEST(AmdTopology, TotalsCountEveryPackage) {
  // Two EPYC 7742: 64 cores of 2 threads each, 16 MB of L3 per 4 cores, 512 KB
  // of L2 per core.
  fake_machine m = amd_machine(range(0, 255), 127, 1,
                               {cache(1, 1, 2), cache(2, 1, 2), cache(3, 2, 2), cache(3, 3, 8)});
  // Reusing EAX keeps type, level and sharing while the size changes: 8 * 64 * 1024 is 512 KB and
  // 16 * 64 * 16384 is 16 MB.
  m.all(0x8000001D, 2, {cache(3, 2, 2).eax, (7u << 22) | 63u, 1023, 0})
      .all(0x8000001D, 3, {cache(3, 3, 8).eax, (15u << 22) | 63u, 16383, 0});
  m.install();
  const probe_run run = run_probes(amd_cpu(0x8000001E, true));
  ASSERT_TRUE(run.cach && run.topo) << run.err;
  // Each package has 128 / 2 = 64 L2 caches and 128 / 8 = 16 L3 caches, so 128 and 32 for both.
  expect_counts(*run.topo, *run.cach, {2, 128, 64, 2, 2, {128, 128, 128, 32}});
  // The total multiplies by the machine-wide count: 128 * 512 KB is 64 MB, and 32 * 16 MB is 512
  // MB.
  EXPECT_EQ(get_str_l2_size(cache_facts_of(run.cach->L2)), "512KB (64MB Total)");
  EXPECT_EQ(get_str_l3_size(cache_facts_of(run.cach->L3)), "16MB (512MB Total)");
}

TEST(AmdTopology, MissingLeaves) {
  fake_machine m = amd_machine(range(0, 3), 3, 1, {});
  m.install();
  // Lower than what the fake machine offers; the probe has to go by the record, as the warning's
  // "max is 0x80000006" shows.
  cpu_record cpu = amd_cpu(0x80000006, false);
  const probe_run run = run_probes(cpu);
  ASSERT_TRUE(run.topo);
  // Without 0x80000008 every package is one logical processor.
  EXPECT_EQ(run.topo->logical_cores, 1u);
  EXPECT_EQ(run.topo->sockets, 4u);
  EXPECT_NE(run.err.find("[WARNING]: Can't read topology information from cpuid (needed extended "
                         "level is 0x80000008, max is 0x80000006)\n"),
            std::string::npos);
  // Second pass on the same machine: 0x80000008 is now allowed, so its 4 logical processors count,
  // but without extensions each is taken as a core of its own.
  cpu.max_std_level = 0;
  cpu.max_ext_level = 0x80000008;
  stream_capture cap;
  set_verbosity(true);
  cache_record cach;
  const std::optional<topology_record> topo = probe_topology(cpu, cach);
  set_verbosity(false);
  ASSERT_TRUE(topo);
  EXPECT_EQ(topo->smt_available, 1u);
  EXPECT_EQ(topo->physical_cores, 4u);
  // Leaf 1 is not needed for the counts.
  EXPECT_EQ(cap.err().find("(needed level is 0x00000001"), std::string::npos) << cap.err();
}

// Two processors would refuse a binding, which must not matter: 4 logical processors of 2 threads
// make 2 cores, with no error written.
TEST(AmdTopology, NoBindingIsAsked) {
  fake_machine m = amd_machine(range(0, 7, 2), 3, 1, {cache(1, 1, 2)});
  m.options().refused_bindings = {0, 2};
  table_platform& p = m.install();
  stream_capture cap;
  cache_record cach;
  const std::optional<topology_record> topo = probe_topology(amd_cpu(0x8000001E, true), cach);
  ASSERT_TRUE(topo.has_value());
  EXPECT_EQ(topo->physical_cores, 2u);
  EXPECT_EQ(cap.err(), "");
  EXPECT_EQ(p.bind_count(), 0u);
}

TEST(AmdTopology, UnplaceableDescriptorKeepsTheRecord) {
  // Read by the topology probe alone (the cache probe would refuse it first).
  fake_machine m = amd_machine({0, 1}, 1, 1, {cache(1, 1, 2), cache(1, 2, 2)});
  m.install();
  stream_capture cap;
  cache_record cach;
  cach.level_count = 2;  // as a cache probe that kept two descriptors leaves it
  const std::optional<topology_record> topo = probe_topology(amd_cpu(0x8000001E, true), cach);
  ASSERT_TRUE(topo.has_value());
  // The first descriptor is counted before the second, a data cache claiming level 2, is rejected:
  // 2 processors / 2 sharing = 1.
  EXPECT_EQ(cach.L1d.num_caches, 1u);
  EXPECT_EQ(cach.L3.num_caches, 0u);
  // 52 characters cover the whole error line, its newline and the first two letters of what
  // follows; the rest is not compared.
  EXPECT_EQ(cap.err().substr(0, 52), "[ERROR]: Found data cache at level 2 (expected 1)\nPl");
}

// A descriptor the cache probe refuses is reported once: the topology probe,
// which still runs, finds no kept descriptor to share and reads none again.
TEST(AmdTopology, RefusedDescriptorReportedOnce) {
  // All ones decode to type 31 from EAX[4:0] and level 7 from EAX[7:5], the numbers in the
  // expected message.
  fake_machine m = amd_machine({0, 1}, 1, 1, {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}});
  // Needed because probe_cpu reads the flag from CPUID here, where other tests set it in the
  // record.
  m.all(0x80000001, 0, {0, 0, 1u << 22, 0});  // topology extensions
  m.install();
  stream_capture cap;
  EXPECT_FALSE(probe_cpu().has_value());
  const std::string& err = cap.err();
  const std::string error = "[ERROR]: Unknown cache type 31 with level 7 found at i=0\n";
  ASSERT_NE(err.find(error), std::string::npos) << err;
  // Searches again from just past the first match, so a second copy of the message would be found.
  EXPECT_EQ(err.find(error, err.find(error) + 1), std::string::npos) << err;
}

// Random register values never crash the probes, and whatever they return keeps
// the counts that are used as divisors or shown as numbers at least 1.
TEST(TopologySweep, RandomRegistersStaySound) {
  // The seed is fixed, so a failing round can be repeated. Adding or moving a draw changes every
  // value after it.
  std::mt19937 rng(20240601);
  auto any = [&rng] { return static_cast<uint32_t>(rng()); };
  // Gives 0 to n - 1, so n must not be 0.
  auto small = [&rng](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  constexpr uint32_t LEAVES[] = {1,          4,          0xB,        0x80000001, 0x80000005,
                                 0x80000006, 0x80000008, 0x8000001D, 0x8000001E};
  for (int round = 0; round < 300; ++round) {
    const std::size_t n = 1 + small(9);
    fake_machine m(n);
    const bool intel = small(2) == 0;
    // The highest leaves vary from 0 to 0x1F and from 0x80000000 to 0x80000023, so leaves set
    // below may lie beyond the reported maximum.
    m.vendor(intel ? INTEL : AMD, small(0x20), 0x80000000 + small(0x24));
    for (uint32_t leaf : LEAVES) {
      for (uint32_t sub = 0; sub < 4; ++sub) {
        // Mostly the same rows on every processor, sometimes different.
        const cpuid_regs r{any(), any(), any(), any()};
        // About one time in four the processors disagree with one another, as no consistent
        // machine would.
        if (small(4) == 0) {
          for (std::size_t cpu = 0; cpu < n; ++cpu)
            m.on(cpu, leaf, sub, {any(), any(), any(), any()});
        } else {
          m.all(leaf, sub, r);
        }
        // Keep valid cache types now and then so walks get past subleaf 0.
        if (small(2) == 0)
          m.all(leaf, sub,
                {1 + small(3) + (small(4) << 5) + (any() & ~0xFFu), any(), any(), any()});
      }
    }
    m.options().ignore_subleaf = small(4) == 0;
    if (small(5) == 0)
      m.options().refused_bindings = {static_cast<int32_t>(small(static_cast<uint32_t>(n)))};
    m.install();
    stream_capture cap;
    const std::optional<cpu_record> cpu = probe_cpu();
    // Refusing such a machine is a valid outcome; only a returned record has to keep the bounds.
    if (!cpu) continue;
    SCOPED_TRACE(round);
    EXPECT_GE(cpu->topology.sockets, 1u);
    EXPECT_GE(cpu->topology.logical_cores, 1u);
    EXPECT_GE(cpu->topology.physical_cores, 1u);
    // On Intel a thread count of 0 is accepted here, unlike the other counts, so code that divides
    // by it has to allow for that.
    EXPECT_GE(cpu->topology.smt_supported, intel ? 0u : 1u);
    EXPECT_GE(cpu->topology.smt_available, 1u);
    EXPECT_LE(cpu->cach.level_count, 64u);
  }
}

}  // namespace
}  // namespace wafertop
