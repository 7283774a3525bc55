/*
 * Replays recorded processor dumps and checks what the probe reports against fixed figures. The
 * parameterised test loads a dump into a platform, installs it and only then calls probe_cpu, so
 * the probe reads the recording rather than the host. The other tests go through test::replay with
 * a refused binding and judge exit status, error text and output. A dump that cannot be found is
 * handed to the fixture macros instead of being probed.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "arch/x86/probe_cpu.hpp"
#include "platform/replay.hpp"
#include "support/process.hpp"
#include "support/stream_capture.hpp"

// Real processors replayed in-process exactly as wafertop-replay loads them;
// the figures are what the manufacturers publish for these processors.
namespace wafertop {
namespace {

constexpr int32_t KB = 1024;
constexpr int32_t MB = 1024 * 1024;

struct level_facts {
  int32_t size;  // 0: the level does not exist
  uint32_t count;
};

struct processor_facts {
  const char* dump;
  const char* processor;
  uint32_t sockets;
  uint32_t cores;    // per socket
  uint32_t threads;  // per socket
  bool smt_on;
  // The two-socket row shows the difference from the per-socket fields above: 28 cores per socket
  // give 56 L1 and L2 caches, but 2 L3 caches.
  level_facts l1i, l1d, l2, l3;  // counts for the whole system
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of processor_facts. Without it a failing row would be printed as raw bytes.
void PrintTo(const processor_facts& f, std::ostream* os) {
  *os << f.processor;
}

// The dump's file name without its extension, as a test name.
std::string dump_test_name(const testing::TestParamInfo<processor_facts>& p) {
  std::string name;
  // Only a dot ends the loop, so a dump name must contain one. GoogleTest accepts letters, digits
  // and underscores in a parameter name, hence "intel-core-i7-8700k.dump" becomes
  // "intel_core_i7_8700k". The cast matters because isalnum is undefined for negative char values.
  for (const char* c = p.param.dump; *c != '.'; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

class PublishedFacts : public testing::TestWithParam<processor_facts> {};

TEST_P(PublishedFacts, TopologyAndCaches) {
  const processor_facts& f = GetParam();
  // An empty path means the dump was not found, which lets the second lookup run.
  std::string path = test::fixture(f.dump);
  // The KVM guest dump also lives in tests/data.
  if (path.empty() && std::filesystem::exists(test::test_data(f.dump)))
    path = test::test_data(f.dump);
  if (path.empty()) WAFERTOP_FIXTURE_MISSING(f.dump);
  replay_invocation inv;
  inv.dump_path = path;
  std::string error;
  std::unique_ptr<platform> platform = load_replay_platform(inv, error);
  ASSERT_TRUE(platform) << error;
  // Ownership passes to the installed platform here, so the local pointer must not be used
  // afterwards.
  install_platform(std::move(platform));

  // The capture starts before the probe so that a failed probe can show its own error text in the
  // assertion below.
  stream_capture cap;
  const std::optional<cpu_record> cpu = probe_cpu();
  // This has to be a fatal assertion: the record is dereferenced on the next line.
  ASSERT_TRUE(cpu.has_value()) << cap.err();
  const topology_record& t = cpu->topology;
  EXPECT_EQ(t.sockets, f.sockets);
  EXPECT_EQ(t.physical_cores, f.cores);
  EXPECT_EQ(t.logical_cores, f.threads);
  // One thread per core counts as SMT off, so the test is for 2 or more: 12 threads on 6 cores is
  // on, 4 on 4 is off.
  EXPECT_EQ(t.smt_available >= 2, f.smt_on);
  // Both arrays are indexed with the same number as cache_record's levels, so their order must
  // follow it and LEVELS may not exceed their four entries.
  const level_facts want[] = {f.l1i, f.l1d, f.l2, f.l3};
  const char* names[] = {"L1i", "L1d", "L2", "L3"};
  for (std::size_t i = 0; i < cache_record::LEVELS; ++i) {
    const cache_level& got = cpu->cach.level(i);
    EXPECT_EQ(got.exists, want[i].size != 0) << names[i];
    // For a level that should not exist, size and count are left unchecked.
    if (want[i].size == 0) continue;
    EXPECT_EQ(got.size, want[i].size) << names[i];
    EXPECT_EQ(got.num_caches, want[i].count) << names[i];
  }
}

// A row lists its values in the field order of processor_facts. The third row's L3 is 38.5 MB,
// written as 38 * MB + 512 * KB to stay in integers. The fourth has four L3 caches for 12 cores,
// one for every three.
INSTANTIATE_TEST_SUITE_P(
    Dumps, PublishedFacts,
    testing::Values(processor_facts{"intel-core2-extreme-x9650.dump",
                                    "Intel Core 2 Extreme X9650",
                                    1,
                                    4,
                                    4,
                                    false,
                                    {32 * KB, 4},
                                    {32 * KB, 4},
                                    {6 * MB, 2},
                                    {0, 0}},
                    processor_facts{"intel-core-i7-8700k.dump",
                                    "Intel Core i7-8700K",
                                    1,
                                    6,
                                    12,
                                    true,
                                    {32 * KB, 6},
                                    {32 * KB, 6},
                                    {256 * KB, 6},
                                    {12 * MB, 1}},
                    processor_facts{"intel-xeon-platinum-8180-2s.dump",
                                    "2x Intel Xeon Platinum 8180",
                                    2,
                                    28,
                                    56,
                                    true,
                                    {32 * KB, 56},
                                    {32 * KB, 56},
                                    {1 * MB, 56},
                                    {38 * MB + 512 * KB, 2}},
                    processor_facts{"amd-ryzen-9-3900x.dump",
                                    "AMD Ryzen 9 3900X",
                                    1,
                                    12,
                                    24,
                                    true,
                                    {32 * KB, 12},
                                    {32 * KB, 12},
                                    {512 * KB, 12},
                                    {16 * MB, 4}},
                    // Without leaf 0x8000001D the counts are guessed: one L2 per core.
                    processor_facts{"amd-athlon-64-x2-6400.dump",
                                    "AMD Athlon 64 X2 6400+",
                                    1,
                                    2,
                                    2,
                                    false,
                                    {64 * KB, 2},
                                    {64 * KB, 2},
                                    {1 * MB, 2},
                                    {0, 0}},
                    processor_facts{"amd-epyc-milan-kvm-15vcpu.dump",
                                    "AMD EPYC Milan, KVM guest, 15 vCPUs",
                                    1,
                                    15,
                                    15,
                                    false,
                                    {32 * KB, 15},
                                    {32 * KB, 15},
                                    {512 * KB, 15},
                                    {32 * MB, 1}}),
    dump_test_name);

TEST(ReplayTopology, RefusedBindingEndsTheRun) {
  struct row {
    const char* dump;
    const char* cpu;
  };
  const row rows[] = {
      {"intel-core-i7-8700k.dump", "3"},    // the APIC walk over every processor
      {"amd-ryzen-ai-9-hx-370.dump", "5"},  // the walk that reads each core's type
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.dump);
    // The macro's first argument names the variable that receives the dump's path, used in the
    // call below.
    WAFERTOP_REQUIRE_FIXTURE(dump, r.dump);
    const test::process_result res = test::replay({std::string("--refuse-bind=") + r.cpu, dump});
    EXPECT_EQ(res.status, 1);
    // Comparing the whole stream also proves that no other message was printed.
    EXPECT_EQ(res.err, std::string("[ERROR]: Failed binding to CPU ") + r.cpu + "\n");
    // No part of a report may appear once a binding has failed.
    EXPECT_EQ(res.out.find("Core"), std::string::npos) << res.out;
  }
}

// AMD processors with one kind of core are counted from CPUID alone: the
// report binds to no processor, so a binding the system would refuse changes
// nothing (the raw dump, which visits each, still fails).
TEST(ReplayTopology, AmdWithOneCoreTypeBindsToNoProcessor) {
  WAFERTOP_REQUIRE_FIXTURE(dump, "amd-ryzen-9-3900x.dump");
  const test::process_result plain = test::replay({dump});
  for (const char* output : {"", "--json"}) {
    SCOPED_TRACE(output);
    std::vector<std::string> args = {"--refuse-bind=1", dump};
    // The same run without the refusal is the reference, so the two outputs have to match byte for
    // byte.
    std::vector<std::string> alone = {dump};
    if (*output != '\0') {
      args.push_back(output);
      alone.push_back(output);
    }
    const test::process_result res = test::replay(args);
    EXPECT_EQ(res.status, 0);
    EXPECT_EQ(res.err, "");
    EXPECT_EQ(res.out, test::replay(alone).out);
  }
  const test::process_result raw = test::replay({"--refuse-bind=1", dump, "--raw"});
  EXPECT_EQ(raw.status, 1);
  EXPECT_EQ(raw.err, "[ERROR]: Failed binding to CPU 1\n");
  // Pinning the actual counts guards against both compared reports being equally wrong.
  EXPECT_NE(plain.out.find("12 cores (24 threads)"), std::string::npos) << plain.out;
}

}  // namespace
}  // namespace wafertop
