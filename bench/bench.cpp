#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/dump_reader.hpp"
#include "platform/file_reading.hpp"
#include "platform/table_platform.hpp"
#include "timing.hpp"
#include "trace.hpp"

// The speed benchmark: whole-process times of wafertop's four outputs, with
// the walks over the processors at once (the program) and in turn
// (wafertop-serial), beside a floor program that only repeats their CPUID
// instructions, bindings and output bytes, the same two ways; with --peers,
// beside the tools a user would run instead; and the number of CPUID
// executions and bindings of each output on recorded dumps.
//   wafertop-bench [--runs=N] [--fixtures=DIR] [--traces=DIR] [--peers] [--before=WAFERTOP]
// (--before times an earlier build beside this one, "before --raw" and so on);
// (--traces keeps the floor's inputs: `wafertop-floor [--parallel] < DIR/raw.trace`).
namespace {

namespace fs = std::filesystem;
using wafertop::bench::command;
using wafertop::bench::run_trace;
using wafertop::bench::timing;

struct mode {
  const char* label;
  std::vector<std::string> options;
};

const std::vector<mode> MODES = {
    {"report", {}}, {"--debug", {"--debug"}}, {"--raw", {"--raw"}}, {"--json", {"--json"}}};

struct settings {
  int runs = 300;
  std::string fixtures = WAFERTOP_FIXTURES_DIR;
  std::string traces;  // where to keep the floor's inputs; a temporary folder when empty
  bool peers = false;  // time the other tools too
  std::string before;  // an earlier build of wafertop, timed beside this one
};

settings parse_settings(int argc, char** argv) {
  settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--runs=", 0) == 0) {
      s.runs = std::max(1, std::atoi(arg.c_str() + 7));
    } else if (arg.rfind("--fixtures=", 0) == 0) {
      s.fixtures = arg.substr(11);
    } else if (arg.rfind("--traces=", 0) == 0) {
      s.traces = arg.substr(9);
    } else if (arg == "--peers") {
      s.peers = true;
    } else if (arg.rfind("--before=", 0) == 0) {
      s.before = arg.substr(9);
    } else {
      std::fprintf(
          stderr,
          "usage: %s [--runs=N] [--fixtures=DIR] [--traces=DIR] [--peers] [--before=WAFERTOP]\n",
          argv[0]);
      std::exit(2);
    }
  }
  return s;
}

std::vector<fs::path> dumps(const std::string& fixtures) {
  std::vector<fs::path> all;
  std::error_code ec;
  for (const std::string& dir : {std::string(WAFERTOP_TEST_DATA_DIR), fixtures}) {
    std::vector<fs::path> here;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.path().extension() == ".dump") here.push_back(e.path());
    std::sort(here.begin(), here.end());
    for (const fs::path& p : here) {
      bool known = false;
      for (const fs::path& q : all)
        known = known || q.filename() == p.filename();
      if (!known) all.push_back(p);
    }
  }
  return all;
}

// " 0x00000001/0: 2x 0x0000000B/0 on 3: 2x ..." for the repeated CPUID
// executions of a run ("on N" once bound to processor N).
std::string describe_repeats(const run_trace& t) {
  std::string text;
  for (const auto& [key, n] : t.repeats) {
    const auto& [cpu, leaf, subleaf] = key;
    char item[64];
    if (cpu < 0) {  // before the first binding
      std::snprintf(item, sizeof item, " 0x%08X/%u: %ux", leaf, subleaf, n);
    } else {
      std::snprintf(item, sizeof item, " 0x%08X/%u on %d: %ux", leaf, subleaf, cpu, n);
    }
    text += item;
  }
  return text;
}

// Median wall time of the report replayed in this process from the tables, in
// microseconds: what the probes and the text cost without the hardware's CPUID
// (a hybrid processor's extra reads show beside another of its size).
double replayed_report_us(const wafertop::recorded_machine& machine) {
  std::vector<double> us;
  for (int r = 0; r < 21; ++r) {
    const auto start = std::chrono::steady_clock::now();
    wafertop::bench::trace_run(std::make_unique<wafertop::table_platform>(machine), {});
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    us.push_back(took.count());
  }
  std::nth_element(us.begin(), us.begin() + 10, us.end());
  return us[10];
}

void print_counts(const std::vector<fs::path>& files) {
  std::printf("CPUID executions / bindings per output, counted through the platform seam on\n");
  std::printf("replayed dumps (repeated: executions of a (processor, leaf, subleaf) already\n");
  std::printf("executed in the same run)\n\n");
  std::printf("%-36s %5s", "dump", "cpus");
  for (const mode& m : MODES)
    std::printf(" %15s", m.label);
  std::printf(" %9s %10s\n", "repeated", "report us");
  std::string details;
  for (const fs::path& file : files) {
    std::string error;
    auto machine = wafertop::read_dump_file(file.string(), error);
    if (!machine) continue;
    const std::size_t cpus = machine->processors.size();
    std::printf("%-36s %5zu", file.stem().string().c_str(), cpus);
    uint64_t repeated = 0;
    std::string repeats;
    for (const mode& m : MODES) {
      const run_trace t = wafertop::bench::trace_run(
          std::make_unique<wafertop::table_platform>(*machine), m.options);
      const std::string cell = std::to_string(t.cpuid_count) + " / " +
                               std::to_string(t.bind_count) + (t.status == 0 ? "" : " !");
      std::printf(" %15s", cell.c_str());
      if (m.options.empty()) {
        repeated = t.repeated;
        repeats = describe_repeats(t);
      }
    }
    std::printf(" %9llu %10.1f\n", static_cast<unsigned long long>(repeated),
                replayed_report_us(*machine));
    if (!repeats.empty()) details += "  " + file.stem().string() + ":" + repeats + "\n";
  }
  std::printf("(\"!\": the run ended with status 1; report us: median wall time of the report\n");
  std::printf("replayed in this process, output counted, not written)\n");
  if (!details.empty())
    std::printf("Repeated in the report (leaf/subleaf [on processor]: times):\n%s",
                details.c_str());
  std::printf("\n");
}

std::vector<int> affinity_cpus(cpu_set_t& saved) {
  CPU_ZERO(&saved);
  sched_getaffinity(0, sizeof saved, &saved);
  std::vector<int> cpus;
  for (std::size_t c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &saved)) cpus.push_back(static_cast<int>(c));
  return cpus;
}

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The floor's input: what the traced run did, in the floor's format.
std::string floor_trace(const run_trace& t, const std::vector<int>& cpus) {
  std::string out;
  put32(out, static_cast<uint32_t>(t.out_bytes));
  put32(out, static_cast<uint32_t>(t.err_bytes));
  put32(out, static_cast<uint32_t>(t.ops.size()));
  for (const auto& op : t.ops) {
    put32(out, op.kind);
    const bool bind = op.kind == 1 || op.kind == 2;  // both name a processor
    put32(out, bind && op.a < cpus.size() ? static_cast<uint32_t>(cpus[op.a]) : op.a);
    put32(out, op.kind == 1 ? op.a : op.b);  // a binding keeps the program's processor number
  }
  return out;
}

struct host_traces {
  std::vector<run_trace> traces;   // per mode
  std::vector<std::string> files;  // floor inputs per mode
};

host_traces trace_host(const fs::path& dir) {
  cpu_set_t saved;
  const std::vector<int> cpus = affinity_cpus(saved);
  host_traces h;
  std::printf("On this machine (%zu logical processors):\n", cpus.size());
  for (const mode& m : MODES) {
    run_trace t = wafertop::bench::trace_run(wafertop::make_host_platform(), m.options);
    sched_setaffinity(0, sizeof saved, &saved);  // the run bound this process
    const fs::path file = dir / (std::string(m.label + (m.label[0] == '-' ? 2 : 0)) + ".trace");
    std::ofstream(file, std::ios::binary) << floor_trace(t, cpus);
    std::printf(
        "  %-8s %5llu CPUID, %3llu bindings, %7llu bytes in %llu write(s) on stdout, %llu bytes "
        "on stderr, %llu repeated CPUID\n",
        m.label, static_cast<unsigned long long>(t.cpuid_count),
        static_cast<unsigned long long>(t.bind_count), static_cast<unsigned long long>(t.out_bytes),
        static_cast<unsigned long long>(t.out_writes), static_cast<unsigned long long>(t.err_bytes),
        static_cast<unsigned long long>(t.repeated));
    h.files.push_back(file.string());
    h.traces.push_back(std::move(t));
  }
  std::printf("\n");
  return h;
}

struct timed {
  command cmd;
  timing t;
  bool available = true;
};

// "wafertop --raw" and its floor visit the processors at once where a walk
// allows it, "... in turn" one after another on one thread.
std::vector<timed> commands(const host_traces& h, const settings& s) {
  std::vector<timed> list;
  for (std::size_t i = 0; i < MODES.size(); ++i) {
    const std::string label = MODES[i].label;
    if (!s.before.empty()) {
      std::vector<std::string> argv{s.before};
      argv.insert(argv.end(), MODES[i].options.begin(), MODES[i].options.end());
      list.push_back({{"before " + label, argv}, {}});
    }
    for (const char* bin : {WAFERTOP_BIN, WAFERTOP_SERIAL_BIN}) {
      std::vector<std::string> argv{bin};
      argv.insert(argv.end(), MODES[i].options.begin(), MODES[i].options.end());
      const bool serial = bin == std::string(WAFERTOP_SERIAL_BIN);
      list.push_back({{"wafertop " + label + (serial ? " in turn" : ""), argv}, {}});
    }
    list.push_back({{"floor of " + label, {WAFERTOP_FLOOR_BIN, "--parallel"}, h.files[i]}, {}});
    list.push_back({{"floor of " + label + " in turn", {WAFERTOP_FLOOR_BIN}, h.files[i]}, {}});
  }
  // What the measurement costs where it runs (nothing where CPUID or the
  // system states the maximum): at most 0.25 s.
  list.push_back({{"wafertop --measure-freq", {WAFERTOP_BIN, "--measure-freq"}}, {}});
  if (!s.peers) return list;
  const std::vector<std::pair<std::string, std::vector<std::string>>> peers = {
      {"lscpu", {"lscpu"}},
      {"cpuid -r", {"cpuid", "-r"}},
      {"cpuid_tool --report", {"cpuid_tool", "--report"}},
      {"cpuid_tool --save=-", {"cpuid_tool", "--save=-"}},
  };
  for (const auto& [label, argv] : peers) {
    timed t{{label, argv}, {}};
    t.cmd.argv[0] = wafertop::bench::find_program(argv[0]);
    t.available = !t.cmd.argv[0].empty();
    list.push_back(std::move(t));
  }
  return list;
}

void run_all(std::vector<timed>& list, int runs, const std::string& self) {
  for (int warm = 0; warm < 5; ++warm)
    for (timed& c : list)
      if (c.available) {
        timing scratch;
        c.available = wafertop::bench::time_once(c.cmd, scratch);
      }
  // Interleaved in a new order every round, so that drift of the machine, and
  // what the command before leaves in the caches, touch every command alike.
  std::vector<std::size_t> order(list.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::mt19937 shuffler(20240601);
  for (int r = 0; r < runs; ++r) {
    std::shuffle(order.begin(), order.end(), shuffler);
    for (std::size_t i : order)
      if (list[i].available) wafertop::bench::time_once(list[i].cmd, list[i].t);
  }
  for (int r = 0; r < 3; ++r)
    for (timed& c : list)
      if (c.available)
        c.t.max_rss_kib = std::max(c.t.max_rss_kib, wafertop::bench::peak_memory_kib(self, c.cmd));
}

const timed* find(const std::vector<timed>& list, const std::string& label) {
  for (const timed& c : list)
    if (c.cmd.label == label) return &c;
  return nullptr;
}

// The first three fields of /proc/loadavg: other work on the machine slows
// the bindings most (a processor must be free before the process moves there).
std::string load_average() {
  std::string error;
  const std::string text = wafertop::read_whole_file("/proc/loadavg", 4096, error).value_or("");
  std::size_t end = 0;
  for (int field = 0; field < 3 && end != std::string::npos; ++field)
    end = text.find(' ', end + (field > 0 ? 1 : 0));
  return end == std::string::npos ? text : text.substr(0, end);
}

void print_times(const std::vector<timed>& list, int runs) {
  std::printf("Whole-process wall time, %d runs each, interleaved, output to /dev/null;\n", runs);
  std::printf("cpu: the median of the process's user + system time; peak resident memory of\n");
  std::printf("the process (largest of 3 runs); load average %s\n\n", load_average().c_str());
  std::printf("%-30s %10s %10s %10s %10s %12s %7s\n", "command", "median ms", "mean ms", "min ms",
              "cpu ms", "max RSS KiB", "status");
  for (const timed& c : list) {
    if (!c.available) {
      std::printf("%-30s %10s\n", c.cmd.label.c_str(), "not installed");
      continue;
    }
    std::printf("%-30s %10.3f %10.3f %10.3f %10.3f %12ld %7d\n", c.cmd.label.c_str(), c.t.median(),
                c.t.mean(), c.t.minimum(), c.t.median_cpu(), c.t.max_rss_kib, c.t.last_status);
  }
  std::printf("\n");
}

// Prints slow / fast as a ratio of medians and whether it meets the target.
void ratio(const std::vector<timed>& list, const std::string& slow, const std::string& fast,
           const char* target, double bound, bool at_most) {
  const timed* a = find(list, slow);
  const timed* b = find(list, fast);
  if (a == nullptr || b == nullptr) return;  // a peer not asked for
  if (!a->available || !b->available) {
    std::printf("  %-56s %8s   %s\n", (slow + " / " + fast).c_str(), "n/a", target);
    return;
  }
  const double r = a->t.median() / b->t.median();
  const bool met = at_most ? r <= bound : r >= bound;
  std::printf("  %-56s %8.2f   %-24s %s\n", (slow + " / " + fast).c_str(), r, target,
              met ? "met" : "NOT met");
}

void print_ratios(const std::vector<timed>& list) {
  std::printf("Ratios of median times\n\n");
  ratio(list, "wafertop report", "floor of report", "target <= 1.3", 1.3, true);
  ratio(list, "wafertop --debug", "floor of --debug", "(no target)", 1e9, true);
  ratio(list, "wafertop --raw", "floor of --raw", "target <= 1.3", 1.3, true);
  ratio(list, "wafertop --raw in turn", "floor of --raw in turn", "target <= 1.3", 1.3, true);
  ratio(list, "wafertop --raw in turn", "wafertop --raw", "target >= 2", 2, false);
  ratio(list, "floor of --raw in turn", "floor of --raw", "(no target)", 0, false);
  for (const char* m : {"report", "--debug", "--json"})
    ratio(list, std::string("wafertop ") + m, std::string("wafertop ") + m + " in turn",
          "target <= 1 (+5% noise)", 1.05, true);
  ratio(list, "wafertop --json", "wafertop report", "target <= 1 (+5% noise)", 1.05, true);
  for (const char* m : {"report", "--debug", "--json"})
    ratio(list, std::string("wafertop ") + m, std::string("before ") + m, "target <= 1 (+5% noise)",
          1.05, true);
  ratio(list, "before --raw", "wafertop --raw", "(no target)", 0, false);
  const timed* measured = find(list, "wafertop --measure-freq");
  std::printf("  %-56s %8.1f   %-24s %s\n", "wafertop --measure-freq (median ms)",
              measured->t.median(), "target <= 250",
              measured->t.median() <= 250 ? "met" : "NOT met");
  ratio(list, "cpuid_tool --report", "wafertop report", "target >= 3", 3, false);
  ratio(list, "lscpu", "wafertop report", "target >= 10", 10, false);
  ratio(list, "cpuid -r", "wafertop --raw", "target >= 3", 3, false);
  ratio(list, "cpuid_tool --save=-", "wafertop --raw", "target >= 2", 2, false);
  long rss = 0;
  for (const char* m : {"wafertop report", "wafertop --debug", "wafertop --raw", "wafertop --json"})
    rss = std::max(rss, find(list, m)->t.max_rss_kib);
  std::printf("  %-56s %8ld   %-24s %s\n", "peak memory of wafertop (KiB)", rss, "target < 4096",
              rss < 4096 ? "met" : "NOT met");
}

}  // namespace

// The AArch64 dumps' reports replayed in this process: the files each opens
// and the median wall time.
void print_arm_counts(const std::string& folder) {
  if (!fs::is_directory(folder)) return;
  std::printf("\nAArch64 reports replayed in this process (files opened, per processor)\n");
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    if (e.path().extension() != ".dump") continue;
    std::string error;
    const auto dump = wafertop::read_dump_file(e.path().string(), error);
    if (!dump || dump->architecture != wafertop::machine_architecture::aarch64) continue;
    std::vector<double> us;
    uint64_t files = 0;
    for (int r = 0; r < 21; ++r) {
      const auto start = std::chrono::steady_clock::now();
      files = wafertop::bench::trace_run(std::make_unique<wafertop::table_platform>(*dump), {})
                  .files_read;
      const std::chrono::duration<double, std::micro> took =
          std::chrono::steady_clock::now() - start;
      us.push_back(took.count());
    }
    std::nth_element(us.begin(), us.begin() + 10, us.end());
    std::printf("%-36s %5zu cpus %7llu files (%.1f each) %10.1f us\n",
                e.path().stem().string().c_str(), dump->processors.size(),
                static_cast<unsigned long long>(files),
                static_cast<double>(files) / static_cast<double>(dump->processors.size()), us[10]);
  }
}

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--peak-memory-of") == 0)
    return wafertop::bench::report_peak_memory(argc, argv);
  const settings s = parse_settings(argc, argv);
  print_counts(dumps(s.fixtures));
  print_arm_counts(WAFERTOP_AARCH64_FIXTURES_DIR);
  char dir_template[] = "/tmp/wafertop-bench-XXXXXX";
  if (s.traces.empty() && mkdtemp(dir_template) == nullptr) return 1;
  const fs::path dir = s.traces.empty() ? fs::path(dir_template) : fs::path(s.traces);
  fs::create_directories(dir);
  const host_traces h = trace_host(dir);
  std::vector<timed> list = commands(h, s);
  std::printf("Load average before timing: %s\n\n", load_average().c_str());
  run_all(list, s.runs, fs::read_symlink("/proc/self/exe").string());
  print_times(list, s.runs);
  print_ratios(list);
  if (s.traces.empty()) fs::remove_all(dir);
  return 0;
}
