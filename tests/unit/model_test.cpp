/*
 * Checks how a hand-filled x86 record becomes report facts and printable fields. A test takes the
 * two-socket record, changes what it is about, and passes it through build, which derives the
 * facts and lets build_report_model turn them into a model. The assertions then look at both
 * halves of that model: typed facts, where an unknown value is nullopt, and the ordered list of
 * fields with their texts. Tests about messages must raise the verbosity and start capturing
 * before they build, since the diagnostics are written during the build.
 */
#include "report/model.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "arch/x86/x86_facts.hpp"
#include "support/stream_capture.hpp"
#include "support/streams.hpp"

namespace wafertop {
namespace {

// Returned by value, so a test can change its copy freely. The core counts are per socket while
// the cache counts cover the machine: 56 L1 and L2 caches match 28 cores on 2 sockets, and the L3
// count of 2 is one per socket. The peak is a given number here; nothing in this helper computes
// it.
cpu_record intel_cpu() {
  cpu_record cpu;
  cpu.vendor = VENDOR_INTEL;
  cpu.name = "Intel(R) Xeon(R) Platinum 8180 CPU @ 2.50GHz";
  cpu.uarch = {UA_SKYLAKE, "Skylake", 14};
  cpu.frequency = {2500, 3800, FREQUENCY_CPUID, {}};
  cpu.topology.sockets = 2;
  cpu.topology.physical_cores = 28;
  cpu.topology.logical_cores = 56;
  cpu.topology.smt_supported = 2;
  cpu.topology.smt_available = 2;
  cpu.cach.L1i = {32 * 1024, 56, true};
  cpu.cach.L1d = {32 * 1024, 56, true};
  cpu.cach.L2 = {1024 * 1024, 56, true};
  cpu.cach.L3 = {39424 * 1024, 2, true};
  cpu.features = {true, true, true, true, true, false};
  cpu.peak_flops = 6809600000000;
  return cpu;
}

// Reduces the model to its field kinds, so that one vector comparison catches a missing field, an
// extra one and a wrong order together.
std::vector<report_field_kind> kinds_of(const report_model& model) {
  std::vector<report_field_kind> kinds;
  for (const report_field& field : model.fields)
    kinds.push_back(field.kind);
  return kinds;
}

report_model build(const cpu_record& cpu, bool full_name = false) {
  display_options display;
  display.full_cpu_name = full_name;
  return build_report_model(x86_facts_of(cpu), display);
}

TEST(ReportModel, TwoSocketsCarryTheWholeTopologyOnEachLine) {
  const report_model model = build(intel_cpu());
  EXPECT_EQ(kinds_of(model), (std::vector<report_field_kind>{
                                 FIELD_NAME, FIELD_UARCH, FIELD_TECHNOLOGY, FIELD_MAX_FREQUENCY,
                                 FIELD_SOCKETS, FIELD_CORES, FIELD_CORES_TOTAL, FIELD_AVX,
                                 FIELD_FMA, FIELD_L1I, FIELD_L1D, FIELD_L2, FIELD_L3, FIELD_PEAK}));
  // The record holds counts for one socket and the facts add the totals: 28 cores x 2 sockets =
  // 56, and 56 threads x 2 sockets = 112.
  const core_facts& cores = model.facts.topology;
  EXPECT_EQ(cores.sockets, 2u);
  EXPECT_EQ(cores.cores_per_socket, 28u);
  EXPECT_EQ(cores.threads_per_socket, 56u);
  EXPECT_EQ(cores.cores, 56u);
  EXPECT_EQ(cores.threads, 112u);
  EXPECT_TRUE(cores.smt_supported && cores.smt_enabled);
  EXPECT_EQ(model.facts.core_kinds.size(), 1u);
  EXPECT_EQ(find_field(model, FIELD_CORES)->value, "28 cores (56 threads)");
  EXPECT_EQ(find_field(model, FIELD_SOCKETS)->value, "2");
  EXPECT_EQ(find_field(model, FIELD_CORES_TOTAL)->value, "56 cores (112 threads)");

  const name_facts* name = &model.facts.name;
  EXPECT_EQ(name->full, "Intel(R) Xeon(R) Platinum 8180 CPU @ 2.50GHz");
  EXPECT_EQ(name->short_name, "Intel Xeon Platinum 8180");
  EXPECT_EQ(find_field(model, FIELD_NAME)->value, "Intel Xeon Platinum 8180");

  const cache_facts* l3 = &model.facts.caches[3];
  EXPECT_TRUE(l3->present);
  // Must be an ASSERT: the next lines index entries[0], which would be out of range if the list
  // were empty.
  ASSERT_EQ(l3->entries.size(), 1u);
  EXPECT_EQ(l3->entries[0].size_bytes, 39424u * 1024);
  EXPECT_EQ(l3->entries[0].count, 2u);
  // The text shows the size of one cache and then the sum: 39424 KB / 1024 = 38.5MB, times 2
  // caches = 77MB.
  EXPECT_EQ(find_field(model, FIELD_L3)->value, "38.5MB (77MB Total)");

  EXPECT_EQ(model.facts.avx.names, (std::vector<std::string>{"AVX", "AVX2", "AVX512"}));
  EXPECT_EQ(model.facts.fma.names, (std::vector<std::string>{"FMA3"}));
  EXPECT_EQ(model.facts.process_nm, 14);
  EXPECT_EQ(model.facts.max_frequency_mhz, 3800);
  EXPECT_EQ(model.facts.peak_flops, 6809600000000);
  EXPECT_EQ(model.facts.uarch, "Skylake");
}

TEST(ReportModel, OneSocketHypervisorAndMissingCaches) {
  cpu_record cpu = intel_cpu();
  // With a single socket, both the socket count and the machine total disappear from the expected
  // kinds, because the line for the cores already says everything.
  cpu.topology.sockets = 1;
  cpu.topology.smt_available = 1;
  cpu.hypervisor = {true, "KVM", 0};
  cpu.cach.L2 = {};
  cpu.cach.L3 = {};
  const report_model model = build(cpu);
  EXPECT_EQ(kinds_of(model),
            (std::vector<report_field_kind>{
                FIELD_NAME, FIELD_HYPERVISOR, FIELD_UARCH, FIELD_TECHNOLOGY, FIELD_MAX_FREQUENCY,
                FIELD_CORES, FIELD_AVX, FIELD_FMA, FIELD_L1I, FIELD_L1D, FIELD_PEAK}));
  EXPECT_EQ(model.facts.hypervisor.name, "KVM");
  const core_facts& cores = model.facts.topology;
  EXPECT_EQ(cores.cores, 28u);
  // Still 56 although only one thread per core is available: the count follows logical_cores,
  // which this test leaves alone, and not 28 x smt_available.
  EXPECT_EQ(cores.threads, 56u);
  EXPECT_TRUE(cores.smt_supported);
  EXPECT_FALSE(cores.smt_enabled);
  EXPECT_EQ(find_field(model, FIELD_CORES)->value, "28 cores (HT disabled)");
  // Index 2 is the L2 cleared above; the facts keep a slot for an absent cache, so index 3 stays
  // the L3.
  EXPECT_FALSE(model.facts.caches[2].present);
}

// What the record does not know is absent from the facts; the texts say
// "Unknown" as before.
TEST(ReportModel, UnknownFactsAreAbsent) {
  cpu_record cpu = intel_cpu();
  // Value-initialised records stand for "not detected", whereas the peak uses -1 for that.
  // Clearing uarch takes away the name and the process together.
  cpu.uarch = {};
  cpu.frequency = {};
  cpu.peak_flops = -1;
  cpu.cach.L1i = {};
  cpu.features = {};
  const report_model model = build(cpu);
  EXPECT_EQ(model.facts.uarch, std::nullopt);
  EXPECT_EQ(model.facts.process_nm, std::nullopt);
  EXPECT_EQ(model.facts.max_frequency_mhz, std::nullopt);
  EXPECT_EQ(model.facts.peak_flops, std::nullopt);
  EXPECT_FALSE(model.facts.caches[0].present);
  EXPECT_TRUE(model.facts.avx.names.empty());
  EXPECT_EQ(find_field(model, FIELD_UARCH)->value, "Unknown");
  // A cleared feature flag reads as "No" and not as "Unknown": the list of names is simply empty.
  EXPECT_EQ(find_field(model, FIELD_AVX)->value, "No");
  EXPECT_EQ(find_field(model, FIELD_FMA)->value, "No");
}

// The texts are produced in the order of the report's producers, whatever the
// order of the lines: the process error comes before the name's warning.
TEST(ReportModel, DiagnosticsKeepTheirOrder) {
  cpu_record cpu = intel_cpu();
  cpu.name = "Intel(R) Pentium(R) 4 CPU 3.00GHz";  // cannot be shortened
  cpu.uarch.process = 0;
  const test::verbose_scope verbose;
  stream_capture capture;
  const report_model model = build(cpu);
  const std::string& err = capture.err();
  const std::size_t process = err.find("[ERROR]: Found invalid process: '0'");
  const std::size_t name = err.find("[WARNING]: Failed to abbreviate CPU name");
  // Both positions must be asserted before they are compared. npos is the largest size_t, so a
  // missing warning would otherwise satisfy process < name.
  ASSERT_NE(process, std::string::npos) << err;
  ASSERT_NE(name, std::string::npos) << err;
  EXPECT_LT(process, name);
  EXPECT_EQ(model.facts.name.short_name, std::nullopt);
  EXPECT_EQ(find_field(model, FIELD_NAME)->value, cpu.name);
}

// The full name changes the text only: both names are facts, and the name
// that is not shown warns about nothing.
TEST(ReportModel, FullNameChangesOnlyTheText) {
  cpu_record cpu = intel_cpu();
  cpu.name = "Intel(R) Pentium(R) 4 CPU 3.00GHz";
  const test::verbose_scope verbose;
  stream_capture capture;
  const report_model model = build(cpu, true);
  // The whole stream has to be empty, which works because this record keeps its valid process of
  // 14 and so gives no process error either.
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(find_field(model, FIELD_NAME)->value, cpu.name);
  // A name that can be shortened: the field shows the full brand string, yet short_name is still
  // filled in.
  const report_model shortened = build(intel_cpu(), true);
  EXPECT_EQ(find_field(shortened, FIELD_NAME)->value, intel_cpu().name);
  EXPECT_EQ(shortened.facts.name.short_name, "Intel Xeon Platinum 8180");
}

}  // namespace
}  // namespace wafertop
