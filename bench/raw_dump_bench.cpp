// Times the raw dump per processor block: on a replayed system of 1024
// logical processors (bench/synthetic.hpp), visited in turn, and on this
// machine, whose processors the dump visits at once on threads bound to each;
// then the whole program's --raw on generated AArch64 dumps of 2048 and 8192
// processors, which must cost at most 6 times as much for 4 times the
// processors (linear in processors). Output goes to a counting sink.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "arch/x86/debug_report.hpp"
#include "arch/x86/probe_cpu.hpp"
#include "cli/output.hpp"
#include "platform/dump_reader.hpp"
#include "platform/table_platform.hpp"
#include "run.hpp"
#include "synthetic.hpp"

namespace {

using namespace wafertop;

constexpr int REPEATS = 5;

class counting_sink final : public stream_sink {
 public:
  void write_out(std::string_view bytes) override { out_bytes += bytes.size(); }
  void write_err(std::string_view bytes) override { err_bytes += bytes.size(); }
  std::size_t out_bytes = 0;
  std::size_t err_bytes = 0;
};

struct dump_time {
  double seconds;     // fastest of REPEATS dumps
  int32_t blocks;     // processors dumped
  std::size_t bytes;  // standard output of one dump
};

// The platform must be installed; probing happens once, then the dump is timed.
std::optional<dump_time> time_raw_dump() {
  counting_sink sink;
  stream_sink* previous = set_stream_sink(&sink);
  const std::optional<cpu_record> cpu = probe_cpu();
  std::optional<dump_time> result;
  if (cpu) {
    double best = 1e9;
    bool ok = true;
    std::size_t bytes = 0;
    for (int r = 0; r < REPEATS && ok; ++r) {
      sink.out_bytes = 0;
      const auto start = std::chrono::steady_clock::now();
      ok = print_raw_dump(*cpu);
      flush_stdout();
      const auto stop = std::chrono::steady_clock::now();
      bytes = sink.out_bytes;
      best = std::min(best, std::chrono::duration<double>(stop - start).count());
    }
    if (ok) result = dump_time{best, cpu->topology.logical_total, bytes};
  }
  set_stream_sink(previous);
  return result;
}

bool report(const char* what, const std::optional<dump_time>& t) {
  if (!t) {
    out_printf("%-32s dump failed\n", what);
    return false;
  }
  out_printf("%-32s %8d %12.3f %16.2f %12llu\n", what, t->blocks, t->seconds * 1e3,
             t->seconds * 1e6 / t->blocks, static_cast<unsigned long long>(t->bytes));
  return true;
}

// A machine of a generated AArch64 dump, read once.
std::optional<recorded_machine> generated_machine(uint32_t n) {
  std::string error;
  std::optional<recorded_machine> machine = parse_dump(bench::synthetic_aarch64_dump(n), error);
  if (!machine) out_printf("generated dump of %u processors: %s\n", n, error.c_str());
  return machine;
}

// The whole program's --raw once on the machine, replayed afresh; its seconds
// and bytes, or nothing when it failed.
std::optional<dump_time> time_arm_raw_once(const recorded_machine& machine) {
  install_platform(std::make_unique<table_platform>(machine));
  counting_sink sink;
  stream_sink* previous = set_stream_sink(&sink);
  char program[] = "wafertop";
  char raw[] = "--raw";
  char* argv[] = {program, raw, nullptr};
  const auto start = std::chrono::steady_clock::now();
  const bool ok = run_program(2, argv) == 0;
  flush_stdout();
  const auto stop = std::chrono::steady_clock::now();
  set_stream_sink(previous);
  if (!ok) return std::nullopt;
  return dump_time{std::chrono::duration<double>(stop - start).count(),
                   static_cast<int32_t>(machine.processors.size()), sink.out_bytes};
}

// The fastest of REPEATS runs of each, the two sizes taking turns so that
// neither runs on a fresher heap or a quieter machine than the other.
bool time_in_turn(const recorded_machine& small, const recorded_machine& large,
                  std::optional<dump_time>& small_best, std::optional<dump_time>& large_best) {
  for (int r = 0; r < REPEATS; ++r) {
    for (auto [machine, best] : {std::pair{&small, &small_best}, std::pair{&large, &large_best}}) {
      const std::optional<dump_time> t = time_arm_raw_once(*machine);
      if (!t) return false;
      if (!*best || t->seconds < (*best)->seconds) *best = t;
    }
  }
  return true;
}

// 8192 processors at most 6 times what 2048 cost: linear is 4.
bool arm_raw_is_linear() {
  const std::optional<recorded_machine> small = generated_machine(2048);
  const std::optional<recorded_machine> large = generated_machine(8192);
  std::optional<dump_time> small_best;
  std::optional<dump_time> large_best;
  if (!small || !large || !time_in_turn(*small, *large, small_best, large_best)) {
    out_printf("AArch64 --raw failed\n");
    return false;
  }
  report("AArch64 --raw, 2048 processors", small_best);
  report("AArch64 --raw, 8192 processors", large_best);
  const double ratio = large_best->seconds / small_best->seconds;
  out_printf("AArch64 --raw, 8192 / 2048: %.2f times (at most 6)\n", ratio);
  return ratio <= 6.0;
}

}  // namespace

int main() {
  out_printf("%-32s %8s %12s %16s %12s\n", "system", "blocks", "total (ms)", "per block (us)",
             "bytes");
  install_platform(std::make_unique<table_platform>(bench::synthetic_system(1024)));
  bool ok = report("replayed, 1024 processors", time_raw_dump());
  install_platform(make_host_platform());
  ok = report("this machine", time_raw_dump()) && ok;
  ok = arm_raw_is_linear() && ok;
  flush_stdout();
  return ok ? 0 : 1;
}
