/*
 * Runs the program inside the benchmark process against a wrapped machine and a counting output
 * sink, and returns what both observed. The wrapper forwards requests to the machine it holds and
 * logs CPUID executions, bindings and frequency queries in one ordered list; the sink keeps byte
 * and write counts and drops the text. Both write through references into a trace that lives in
 * the entry function, so they are taken out of use before it returns. Repeated CPUID executions
 * are worked out afterwards from the finished list.
 */
#include "trace.hpp"

#include <utility>

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "run.hpp"

namespace wafertop::bench {
namespace {

class recording_platform final : public platform {
 public:
  recording_platform(std::unique_ptr<platform> inner, run_trace& trace)
      : inner_(std::move(inner)), trace_(trace) {}

  cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) override {
    trace_.ops.push_back({0, leaf, subleaf, current_});
    ++trace_.cpuid_count;
    return inner_->cpuid(leaf, subleaf);
  }
  int32_t logical_processor_count() override { return inner_->logical_processor_count(); }
  int32_t online_processor_count() override { return inner_->online_processor_count(); }
  bool smt_switched_off() override { return inner_->smt_switched_off(); }
  bool bind_to_processor(int32_t i) override {
    trace_.ops.push_back({1, static_cast<uint32_t>(i), 0, current_});
    ++trace_.bind_count;
    const bool bound = inner_->bind_to_processor(i);
    // A refused binding leaves current_ alone, so later CPUID entries stay credited to the
    // processor last bound. The entry pushed above holds the place before the move: going from 2
    // to 3 records {1, 3, 0, 2}.
    if (bound) current_ = i;
    return bound;
  }
  // The run visits processors in turn, so that its instructions are recorded in
  // order; each walk that would visit them at once where the machine allows it
  // is marked.
  bool supports_parallel_walk() override {
    if (inner_->supports_parallel_walk()) trace_.ops.push_back({4, 0, 0, current_});
    return false;
  }
  std::optional<uint32_t> os_max_frequency_khz(int32_t i) override {
    trace_.ops.push_back({2, static_cast<uint32_t>(i), 0, current_});
    return inner_->os_max_frequency_khz(i);
  }
  std::optional<uint32_t> measure_frequency_mhz(int32_t i) override {
    trace_.ops.push_back({3, static_cast<uint32_t>(i), 0, current_});
    return inner_->measure_frequency_mhz(i);
  }
  std::optional<terminal_size> get_terminal_size() override { return inner_->get_terminal_size(); }
  bool enable_escape_processing() override { return inner_->enable_escape_processing(); }
  machine_architecture architecture() override { return inner_->architecture(); }
  std::optional<std::string> read_system_file(std::string_view path) override {
    // Counts requests, even for a path that yields nothing, and adds no entry to ops.
    ++trace_.files_read;
    return inner_->read_system_file(path);
  }
  std::optional<std::size_t> system_cpu_id(int32_t i) override { return inner_->system_cpu_id(i); }
  std::optional<uint64_t> read_arm_register(arm_register r) override {
    return inner_->read_arm_register(r);
  }
  std::optional<arm_hwcaps> hwcaps() override { return inner_->hwcaps(); }
  std::optional<uint32_t> sve_vector_length() override { return inner_->sve_vector_length(); }
  std::optional<uint32_t> sme_vector_length() override { return inner_->sme_vector_length(); }
  std::optional<std::string> smbios_processor_version() override {
    return inner_->smbios_processor_version();
  }

 private:
  std::unique_ptr<platform> inner_;
  run_trace& trace_;
  int32_t current_ = -1;
};

class counting_sink final : public stream_sink {
 public:
  explicit counting_sink(run_trace& trace) : trace_(trace) {}
  void write_out(std::string_view bytes) override {
    trace_.out_bytes += bytes.size();
    ++trace_.out_writes;
  }
  void write_err(std::string_view bytes) override {
    trace_.err_bytes += bytes.size();
    ++trace_.err_writes;
  }

 private:
  run_trace& trace_;
};

// The processor is part of the key, so the same leaf on two processors is no repeat. Three
// executions of one key add 2 to repeated and store 3 in repeats; keys seen once are left out.
void count_repeats(run_trace& trace) {
  std::map<std::tuple<int32_t, uint32_t, uint32_t>, uint32_t> seen;
  for (const machine_op& op : trace.ops)
    if (op.kind == 0) ++seen[{op.processor, op.a, op.b}];
  for (const auto& [key, n] : seen) {
    if (n < 2) continue;
    trace.repeated += n - 1;
    trace.repeats[key] = n;
  }
}

}  // namespace

run_trace trace_run(std::unique_ptr<platform> machine, const std::vector<std::string>& options) {
  run_trace trace;
  install_platform(std::make_unique<recording_platform>(std::move(machine), trace));
  std::vector<std::string> storage{"wafertop"};
  storage.insert(storage.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // Pointers are taken only once storage is complete: a later growth could move the strings and
  // leave them dangling.
  for (std::string& s : storage)
    argv.push_back(s.data());
  argv.push_back(nullptr);

  counting_sink sink(trace);
  stream_sink* previous = set_stream_sink(&sink);
  set_verbosity(false);
  trace.status = run_program(static_cast<int>(storage.size()), argv.data());
  // Has to run while the counting sink is still set, or output held back until now would miss the
  // counts.
  flush_stdout();
  set_stream_sink(previous);
  install_platform(nullptr);
  count_repeats(trace);
  return trace;
}

}  // namespace wafertop::bench
