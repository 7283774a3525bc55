#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/process.hpp"
#include "support/text.hpp"

// A process allowed only some of the online logical processors: it counts
// those, and says so once on standard error.
namespace wafertop::test {
namespace {

std::string unavailable_line(int available, int online) {
  return "[ERROR]: Only " + std::to_string(available) + " of the " + std::to_string(online) +
         " online logical processors are available to this process; sockets, cores, threads "
         "and cache totals count those " +
         std::to_string(available) + " only\n";
}

// The first `blocks` processor blocks of a dump: what the program sees on
// that machine when its affinity mask holds the first `blocks` CPUs.
std::string first_blocks(const std::string& dump, int blocks) {
  const auto path =
      std::filesystem::temp_directory_path() / ("wafertop-first-" + std::to_string(blocks) + "-" +
                                                std::filesystem::path(dump).filename().string());
  std::ofstream file(path);
  int seen = 0;
  for (const std::string& line : lines_of(read_file(dump))) {
    if (line.rfind("CPU ", 0) == 0 && ++seen > blocks) break;
    file << line << '\n';
  }
  return path.string();
}

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

TEST(PartialProcessorSet, ReplayedWithMoreOnlineProcessorsThanBlocks) {
  const std::string dump = first_blocks(test_data("amd-epyc-milan-kvm-15vcpu.dump"), 4);
  // The report, the debug report and the raw dump: the same output, and the
  // line on standard error after what the probes said, before the output.
  for (const char* output : {"--style=legacy", "--debug", "--raw"}) {
    const process_result alone = replay({dump, output});
    const process_result r = replay({"--online=15", dump, output});
    EXPECT_EQ(r.status, 0) << output;
    EXPECT_EQ(r.out, alone.out) << output;
    EXPECT_EQ(r.err, alone.err + unavailable_line(4, 15)) << output;
  }
  // Blocks numbered 0 to 3 in the raw dump, over those four processors.
  const process_result raw = replay({"--online=15", dump, "--raw"});
  EXPECT_EQ(count_of(raw.out, "\nCPU "), 4);
  EXPECT_NE(raw.out.find("\nCPU 3:\n"), std::string::npos);
  // The help text and the version line say nothing of processors.
  for (const char* output : {"--help", "--version"}) {
    const process_result r = replay({"--online=15", dump, output});
    EXPECT_EQ(r.status, 0) << output;
    EXPECT_EQ(r.err, "") << output;
    EXPECT_EQ(r.out, replay({dump, output}).out) << output;
  }
  // As many online processors as blocks, or fewer (impossible on a real
  // machine): nothing to say.
  for (const char* online : {"--online=4", "--online=2"}) {
    const process_result r = replay({online, dump});
    EXPECT_EQ(r.err, replay({dump}).err) << online;
    EXPECT_EQ(r.status, 0) << online;
  }
  std::remove(dump.c_str());
}

TEST(PartialProcessorSet, ThreeOfTwelveOnACoffeeLake) {
  WAFERTOP_REQUIRE_FIXTURE(full, "intel-core-i7-8700k.dump");
  const std::string dump = first_blocks(full, 3);
  const process_result r = replay({"--online=12", dump});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, unavailable_line(3, 12));
  EXPECT_NE(r.out.find("(3 threads)"), std::string::npos) << r.out;
  std::remove(dump.c_str());
}

int online_here() {
  return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

int allowed_here() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
}

TEST(PartialProcessorSet, OnThisMachineWithOneCpu) {
  const int online = online_here();
  if (online < 2) GTEST_SKIP() << "this machine has one online CPU";
  cpu_set_t mine;
  CPU_ZERO(&mine);
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  std::size_t cpu = 0;
  while (!CPU_ISSET(cpu, &mine))
    ++cpu;
  spawn_options one_cpu;
  one_cpu.only_cpu = static_cast<int>(cpu);  // as `taskset -c <cpu>` runs it
  for (const char* output : {"", "--debug", "--raw"}) {
    std::vector<std::string> argv{WAFERTOP_BIN};
    if (*output != '\0') argv.push_back(output);
    const process_result r = spawn_process(argv, one_cpu);
    EXPECT_EQ(r.status, 0) << output << r.err;
    EXPECT_EQ(count_of(r.err, unavailable_line(1, online)), 1) << output << r.err;
    EXPECT_EQ(count_of(r.err, "available to this process"), 1) << output;
  }
  const process_result raw = spawn_process({WAFERTOP_BIN, "--raw"}, one_cpu);
  EXPECT_NE(raw.out.find("\nCPU 0:\n"), std::string::npos);
  EXPECT_EQ(raw.out.find("\nCPU 1:\n"), std::string::npos);
  for (const char* output : {"--help", "--version"}) {
    const process_result r = spawn_process({WAFERTOP_BIN, output}, one_cpu);
    EXPECT_EQ(r.status, 0) << output;
    EXPECT_EQ(r.err, "") << output;
  }
  // Allowed every online CPU, the program says nothing of them.
  if (allowed_here() == online) {
    const process_result r = spawn_process({WAFERTOP_BIN}, {});
    EXPECT_EQ(r.err.find("available to this process"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace wafertop::test
