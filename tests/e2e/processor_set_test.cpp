#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/emulator.hpp"
#include "support/json.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

// A process allowed only some of the online logical processors. Counts made
// from what the walk read on the processors it reached hold those alone, and
// one warning says so; counts that CPUID gives for whole packages (AMD) hold
// the whole machine, and nothing is said.
namespace wafertop::test {
namespace {

std::string unavailable_line(int available, int online) {
  if (available == 1)
    return "[WARNING]: Only 1 of the " + std::to_string(online) +
           " online logical processors is available to this process: its sockets, cores, "
           "threads and cache totals count that one only\n";
  return "[WARNING]: Only " + std::to_string(available) + " of the " + std::to_string(online) +
         " online logical processors are available to this process: its sockets, cores, "
         "threads and cache totals count those " +
         std::to_string(available) + " only\n";
}

// Some processor blocks of a dump, numbered again from 0 (what the program
// sees on that machine when its affinity mask holds those CPUs), in a file of
// the temporary folder that goes with the object.
class cut_dump {
 public:
  cut_dump(const std::string& dump, const std::string& tag, std::function<bool(int)> keep)
      : path_(std::filesystem::temp_directory_path() /
              ("wafertop-cut-" + std::to_string(::getpid()) + "-" + tag + ".dump")) {
    std::ofstream file(path_);
    int block = -1;
    int kept = 0;
    bool keeping = true;  // the lines before the first block
    for (const std::string& line : lines_of(read_file(dump))) {
      if (line.rfind("CPU ", 0) == 0) {
        keeping = keep(++block);
        if (keeping) file << "CPU " << kept++ << ":\n";
        continue;
      }
      if (keeping) file << line << '\n';
    }
  }
  ~cut_dump() { std::filesystem::remove(path_); }
  cut_dump(const cut_dump&) = delete;
  cut_dump& operator=(const cut_dump&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

std::vector<std::string> with(std::vector<std::string> args, const std::string& output) {
  if (!output.empty()) args.push_back(output);
  return args;
}

json_value json_of(const process_result& r) {
  std::string error;
  const std::optional<json_value> v = parse_json(r.out, &error);
  EXPECT_TRUE(v.has_value()) << error << "\n" << r.out;
  return v.value_or(json_value{});
}

struct cut_case {
  const char* name;
  const char* dump;
  std::function<bool(int)> keep;
  std::vector<std::string> replay_options;  // before the dump
  const char* cores_text;                   // the Cores line's value
  int sockets, cores, threads;              // in the JSON
  std::optional<int> available;             // the warning's count, when there is one
  int online;
};

// Each cut dump as the report and the JSON show it, with the warning exactly
// where a count holds the reachable processors alone; the debug report and
// the raw dump, which count nothing, never say it. The status stays 0.
TEST(PartialProcessorSet, CutDumps) {
  const cut_case cases[] = {
      {"Coffee Lake, its first 3 processors (2 cores, one with both threads)",
       "intel-core-i7-8700k.dump",
       [](int i) { return i < 3; },
       {"--online=12"},
       "2 cores (3 threads)",
       1,
       2,
       3,
       3,
       12},
      {"Coffee Lake, its first processor",
       "intel-core-i7-8700k.dump",
       [](int i) { return i == 0; },
       {"--online=12"},
       nullptr,
       1,
       1,
       1,
       1,
       12},
      {"Zen 2, one thread of each core, 24 online: the whole machine",
       "amd-ryzen-9-3900x.dump",
       [](int i) { return i % 2 == 0; },
       {"--online=24"},
       "12 cores (24 threads)",
       1,
       12,
       24,
       std::nullopt,
       24},
      {"Zen 2 with SMT switched off: one thread of each core online",
       "amd-ryzen-9-3900x.dump",
       [](int i) { return i % 2 == 0; },
       {"--online=12", "--smt-off"},
       "12 cores (SMT disabled)",
       1,
       12,
       12,
       std::nullopt,
       12},
      {"Zen 2, 12 online without SMT switched off: CPUID's threads",
       "amd-ryzen-9-3900x.dump",
       [](int i) { return i % 2 == 0; },
       {"--online=12"},
       "12 cores (24 threads)",
       1,
       12,
       24,
       std::nullopt,
       12},
      {"Alder Lake, its E-cores alone",
       "intel-core-i9-12900k.dump",
       [](int i) { return i >= 16; },
       {"--online=24"},
       "8 cores",
       1,
       8,
       8,
       8,
       24},
  };
  for (const cut_case& c : cases) {
    SCOPED_TRACE(c.name);
    WAFERTOP_REQUIRE_FIXTURE(full, c.dump);
    const cut_dump dump(full, "case", c.keep);
    std::vector<std::string> args = c.replay_options;
    args.push_back(dump.path());
    const std::string line = c.available ? unavailable_line(*c.available, c.online) : "";
    const process_result report = replay(with(args, "--style=legacy"));
    EXPECT_EQ(report.status, 0);
    EXPECT_EQ(report.err, line);
    if (c.cores_text != nullptr) {
      EXPECT_NE(report.out.find(std::string("Cores:             ") + c.cores_text + "\n"),
                std::string::npos)
          << report.out;
    }
    const process_result json = replay(with(args, "--json"));
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.err, line);
    const json_value o = json_of(json);
    EXPECT_EQ(o["sockets"].integer(), c.sockets);
    EXPECT_EQ(o["cores"].integer(), c.cores);
    EXPECT_EQ(o["threads"].integer(), c.threads);
    for (const char* output : {"--debug", "--raw"}) {
      const process_result r = replay(with(args, output));
      EXPECT_EQ(r.status, 0) << output;
      EXPECT_EQ(r.err, "") << output;
    }
  }
}

// SMT switched off on an AMD processor: the cores are CPUID's logical
// processors per package over the threads a core runs, and the JSON says SMT
// is supported but not enabled.
TEST(PartialProcessorSet, SmtSwitchedOffOnZen2) {
  WAFERTOP_REQUIRE_FIXTURE(full, "amd-ryzen-9-3900x.dump");
  const cut_dump dump(full, "smt-off", [](int i) { return i % 2 == 0; });
  const json_value o = json_of(replay({"--online=12", "--smt-off", dump.path(), "--json"}));
  EXPECT_EQ(o["cores_per_socket"].integer(), 12);
  EXPECT_EQ(o["threads_per_socket"].integer(), 12);
  EXPECT_TRUE(o["smt"]["supported"].boolean);
  EXPECT_FALSE(o["smt"]["enabled"].boolean);
  // The caches are those of the 12 cores, as without the switch.
  const json_value whole = json_of(replay({full, "--json"}));
  ASSERT_EQ(o["caches"]["l2"].items.size(), 1u);
  EXPECT_EQ(o["caches"]["l2"].items[0]["count"].integer(), 12);
  EXPECT_EQ(o["caches"]["l2"].items[0]["count"].integer(),
            whole["caches"]["l2"].items[0]["count"].integer());
}

// A core type's units and frequency are its own whichever types the set holds:
// 8 E-cores at 3.9 GHz with AVX2 and FMA, one unit each.
TEST(PartialProcessorSet, AlderLakeECoresAloneHaveTheirOwnPeak) {
  WAFERTOP_REQUIRE_FIXTURE(full, "intel-core-i9-12900k.dump");
  const cut_dump dump(full, "e-cores", [](int i) { return i >= 16; });
  const process_result r = replay({"--online=24", dump.path(), "--style=legacy"});
  EXPECT_NE(r.out.find("Peak Performance:  499.20 GFLOP/s\n"), std::string::npos) << r.out;
  const json_value o = json_of(replay({"--online=24", dump.path(), "--json"}));
  EXPECT_EQ(o["peak_flops"].integer(), 499200000000);
}

TEST(PartialProcessorSet, AmdCountsFromCpuidSayNothing) {
  const std::string full = test_data("amd-epyc-milan-kvm-15vcpu.dump");
  const cut_dump dump(full, "epyc-4", [](int i) { return i < 4; });
  // The report and the JSON of the whole machine, and no line.
  for (const char* output : {"--style=legacy", "--json"}) {
    const process_result whole = replay({full, output});
    const process_result r = replay({"--online=15", dump.path(), output});
    EXPECT_EQ(r.status, 0) << output;
    EXPECT_EQ(r.out, whole.out) << output;
    EXPECT_EQ(r.err, "") << output;
  }
  // The raw dump holds the four blocks, numbered 0 to 3.
  const process_result raw = replay({"--online=15", dump.path(), "--raw"});
  EXPECT_EQ(raw.err, "");
  EXPECT_EQ(count_of(raw.out, "\nCPU "), 4);
  EXPECT_NE(raw.out.find("\nCPU 3:\n"), std::string::npos);
}

TEST(PartialProcessorSet, OnlyTheReportAndTheJsonSayIt) {
  WAFERTOP_REQUIRE_FIXTURE(full, "intel-core-i7-8700k.dump");
  const cut_dump dump(full, "8700k-4", [](int i) { return i < 4; });
  // Always shown, verbose or not.
  for (const char* output : {"", "-v", "--json", "-v --json"}) {
    std::vector<std::string> args = {"--online=12", dump.path()};
    if (std::string(output) == "-v --json") {
      args.insert(args.end(), {"-v", "--json"});
    } else if (*output != '\0') {
      args.push_back(output);
    }
    const process_result r = replay(args);
    EXPECT_EQ(r.status, 0) << output;
    EXPECT_EQ(count_of(r.err, unavailable_line(4, 12)), 1) << output << r.err;
  }
  // The help text and the version line say nothing of processors.
  for (const char* output : {"--help", "--version", "--debug", "--raw"}) {
    const process_result r = replay({"--online=12", dump.path(), output});
    EXPECT_EQ(r.status, 0) << output;
    EXPECT_EQ(r.err, "") << output;
    EXPECT_EQ(r.out, replay({dump.path(), output}).out) << output;
  }
  // As many online processors as blocks, or fewer (impossible on a real
  // machine): nothing to say.
  for (const char* online : {"--online=4", "--online=2"}) {
    const process_result r = replay({online, dump.path()});
    EXPECT_EQ(r.err, "") << online;
    EXPECT_EQ(r.status, 0) << online;
  }
}

int online_here() {
  return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

int allowed_here() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
}

// On this machine under `taskset -c <one cpu>`: the warning with the report
// and the JSON exactly where this processor's counts come from the walk (an
// Intel one, or an AMD one with core types); an AMD one with one kind of core
// counts the whole machine from CPUID, and shows the counts it shows without
// the restriction.
TEST(PartialProcessorSet, OnThisMachineWithOneCpu) {
  WAFERTOP_SKIP_UNDER_EMULATOR("the processor and its CPUs to bind to");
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
  const process_result whole = spawn_process({WAFERTOP_BIN, "--json"}, {});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const json_value machine = json_of(whole);
  const bool from_cpuid = machine["vendor"].text == "AMD" && machine.find("core_types") == nullptr;
  const process_result json = spawn_process({WAFERTOP_BIN, "--json"}, one_cpu);
  EXPECT_EQ(json.status, 0) << json.err;
  if (from_cpuid) {
    const json_value o = json_of(json);
    for (const char* key : {"sockets", "cores", "threads"})
      EXPECT_EQ(o[key].integer(), machine[key].integer()) << key;
  }
  for (const char* output : {"", "--json"}) {
    std::vector<std::string> argv{WAFERTOP_BIN};
    if (*output != '\0') argv.push_back(output);
    const process_result r = spawn_process(argv, one_cpu);
    EXPECT_EQ(r.status, 0) << output << r.err;
    EXPECT_EQ(count_of(r.err, unavailable_line(1, online)), from_cpuid ? 0 : 1) << output << r.err;
  }
  for (const char* output : {"--debug", "--raw", "--help", "--version"}) {
    const process_result r = spawn_process({WAFERTOP_BIN, output}, one_cpu);
    EXPECT_EQ(r.status, 0) << output;
    EXPECT_EQ(r.err.find("available to this process"), std::string::npos) << output << r.err;
  }
  const process_result raw = spawn_process({WAFERTOP_BIN, "--raw"}, one_cpu);
  EXPECT_NE(raw.out.find("\nCPU 0:\n"), std::string::npos);
  EXPECT_EQ(raw.out.find("\nCPU 1:\n"), std::string::npos);
  // Allowed every online CPU, the program says nothing of them.
  if (allowed_here() == online) {
    const process_result r = spawn_process({WAFERTOP_BIN}, {});
    EXPECT_EQ(r.err.find("available to this process"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace wafertop::test
