#include "report/model.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stream_capture.hpp"
#include "support/streams.hpp"

namespace wafertop {
namespace {

cpu_record intel_cpu() {
  cpu_record cpu;
  cpu.vendor = VENDOR_INTEL;
  cpu.name = "Intel(R) Xeon(R) Platinum 8180 CPU @ 2.50GHz";
  cpu.uarch = {UA_SKYLAKE, "Skylake", 14};
  cpu.frequency = {2500, 3800};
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

std::vector<report_field_kind> kinds_of(const report_model& model) {
  std::vector<report_field_kind> kinds;
  for (const report_field& field : model.fields)
    kinds.push_back(field.kind);
  return kinds;
}

report_model build(const cpu_record& cpu, bool full_name = false) {
  display_options display;
  display.full_cpu_name = full_name;
  return build_report_model(cpu, display);
}

TEST(ReportModel, TwoSocketsCarryTheWholeTopologyOnEachLine) {
  const report_model model = build(intel_cpu());
  EXPECT_EQ(kinds_of(model), (std::vector<report_field_kind>{
                                 FIELD_NAME, FIELD_UARCH, FIELD_TECHNOLOGY, FIELD_MAX_FREQUENCY,
                                 FIELD_SOCKETS, FIELD_CORES, FIELD_CORES_TOTAL, FIELD_AVX,
                                 FIELD_FMA, FIELD_L1I, FIELD_L1D, FIELD_L2, FIELD_L3, FIELD_PEAK}));
  for (const report_field_kind kind : {FIELD_SOCKETS, FIELD_CORES, FIELD_CORES_TOTAL}) {
    const core_facts* cores = facts_of<core_facts>(model, kind);
    ASSERT_NE(cores, nullptr) << kind;
    EXPECT_EQ(cores->sockets, 2u);
    EXPECT_EQ(cores->cores_per_socket, 28u);
    EXPECT_EQ(cores->threads_per_socket, 56u);
    EXPECT_EQ(cores->cores, 56u);
    EXPECT_EQ(cores->threads, 112u);
    EXPECT_TRUE(cores->smt_supported && cores->smt_enabled);
    EXPECT_TRUE(cores->core_types.empty());
  }
  EXPECT_EQ(find_field(model, FIELD_SOCKETS)->value, "2");
  EXPECT_EQ(find_field(model, FIELD_CORES_TOTAL)->value, "56 cores (112 threads)");

  const name_facts* name = facts_of<name_facts>(model, FIELD_NAME);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->full, "Intel(R) Xeon(R) Platinum 8180 CPU @ 2.50GHz");
  EXPECT_EQ(name->short_name, "Intel Xeon Platinum 8180");
  EXPECT_EQ(find_field(model, FIELD_NAME)->value, "Intel Xeon Platinum 8180");

  const cache_facts* l3 = facts_of<cache_facts>(model, FIELD_L3);
  ASSERT_NE(l3, nullptr);
  ASSERT_EQ(l3->entries.size(), 1u);
  EXPECT_EQ(l3->entries[0].size_bytes, 39424u * 1024);
  EXPECT_EQ(l3->entries[0].count, 2u);
  EXPECT_EQ(find_field(model, FIELD_L3)->value, "38.5MB (77MB Total)");

  EXPECT_EQ(facts_of<extension_facts>(model, FIELD_AVX)->names,
            (std::vector<std::string_view>{"AVX", "AVX2", "AVX512"}));
  EXPECT_EQ(facts_of<extension_facts>(model, FIELD_FMA)->names,
            (std::vector<std::string_view>{"FMA3"}));
  EXPECT_EQ(facts_of<number_facts>(model, FIELD_TECHNOLOGY)->value, 14);
  EXPECT_EQ(facts_of<number_facts>(model, FIELD_MAX_FREQUENCY)->value, 3800);
  EXPECT_EQ(facts_of<number_facts>(model, FIELD_PEAK)->value, 6809600000000);
  EXPECT_EQ(facts_of<text_facts>(model, FIELD_UARCH)->text, "Skylake");
}

TEST(ReportModel, OneSocketHypervisorAndMissingCaches) {
  cpu_record cpu = intel_cpu();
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
  EXPECT_EQ(facts_of<text_facts>(model, FIELD_HYPERVISOR)->text, "KVM");
  const core_facts* cores = facts_of<core_facts>(model, FIELD_CORES);
  EXPECT_EQ(cores->cores, 28u);
  EXPECT_EQ(cores->threads, 56u);
  EXPECT_TRUE(cores->smt_supported);
  EXPECT_FALSE(cores->smt_enabled);
  EXPECT_EQ(find_field(model, FIELD_CORES)->value, "28 cores (HT disabled)");
  EXPECT_EQ(facts_of<cache_facts>(model, FIELD_L2), nullptr);
}

// What the record does not know is absent from the facts; the texts say
// "Unknown" as before.
TEST(ReportModel, UnknownFactsAreAbsent) {
  cpu_record cpu = intel_cpu();
  cpu.uarch = {};
  cpu.frequency = {};
  cpu.peak_flops = -1;
  cpu.cach.L1i = {};
  cpu.features = {};
  const report_model model = build(cpu);
  EXPECT_EQ(facts_of<text_facts>(model, FIELD_UARCH)->text, std::nullopt);
  EXPECT_EQ(facts_of<number_facts>(model, FIELD_TECHNOLOGY)->value, std::nullopt);
  EXPECT_EQ(facts_of<number_facts>(model, FIELD_MAX_FREQUENCY)->value, std::nullopt);
  EXPECT_EQ(facts_of<number_facts>(model, FIELD_PEAK)->value, std::nullopt);
  EXPECT_TRUE(facts_of<cache_facts>(model, FIELD_L1I)->entries.empty());
  EXPECT_TRUE(facts_of<extension_facts>(model, FIELD_AVX)->names.empty());
  EXPECT_EQ(find_field(model, FIELD_UARCH)->value, "Unknown");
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
  ASSERT_NE(process, std::string::npos) << err;
  ASSERT_NE(name, std::string::npos) << err;
  EXPECT_LT(process, name);
  EXPECT_EQ(facts_of<number_facts>(model, FIELD_TECHNOLOGY)->value, std::nullopt);
  EXPECT_EQ(facts_of<name_facts>(model, FIELD_NAME)->short_name, cpu.name);
}

// The full name changes the text only: both names are facts, and the name
// that is not shown warns about nothing.
TEST(ReportModel, FullNameChangesOnlyTheText) {
  cpu_record cpu = intel_cpu();
  cpu.name = "Intel(R) Pentium(R) 4 CPU 3.00GHz";
  const test::verbose_scope verbose;
  stream_capture capture;
  const report_model model = build(cpu, true);
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(find_field(model, FIELD_NAME)->value, cpu.name);
  const report_model shortened = build(intel_cpu(), true);
  EXPECT_EQ(find_field(shortened, FIELD_NAME)->value, intel_cpu().name);
  EXPECT_EQ(facts_of<name_facts>(shortened, FIELD_NAME)->short_name, "Intel Xeon Platinum 8180");
}

}  // namespace
}  // namespace wafertop
