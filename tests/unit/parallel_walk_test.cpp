#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "arch/x86/cpuid.hpp"
#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "probe/processor_walk.hpp"
#include "support/fake_machine.hpp"
#include "support/streams.hpp"
#include "support/threaded_machine.hpp"

// The walk on threads, each bound to the processor it visits, against the walk
// in turn on one thread: the same values, the same bytes on both streams in the
// same order, the same refusal.
namespace wafertop {
namespace {

constexpr int32_t N = 4;

test::fake_machine numbered_machine(int32_t n = N) {
  test::fake_machine m(static_cast<std::size_t>(n));
  for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i)
    m.on(i, 1, 0, {0x10 + i, 0, 0, 0});
  return m;
}

// Lets processor i finish only after processor i + 1 has, so the visits end
// in reverse order (with one thread per processor; a thread that waits too
// long goes on, and the order is then checked to have failed).
class reverse_finish {
 public:
  void wait_turn(int32_t i) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (turn_.load() != i && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  void finished(int32_t i) {
    order_[static_cast<std::size_t>(N - 1 - turn_.load())] = i;
    turn_.store(i - 1);
  }
  std::vector<int32_t> order() const { return order_; }

 private:
  std::atomic<int32_t> turn_{N - 1};
  std::vector<int32_t> order_ = std::vector<int32_t>(N, -1);
};

struct walk_run {
  std::optional<std::vector<uint32_t>> values;
  std::string text;  // both streams as they reached one file
};

// Each processor writes a line with its leaf 1 (read twice), and processors 1
// and 2 a warning between two lines.
template <typename Wait, typename Done>
walk_run walk_with_output(Wait wait, Done done, walk_order order = walk_order::any) {
  const test::verbose_scope verbose;
  walk_run run;
  test::merged_capture cap;
  run.values = walk_processors(
      N,
      [&](int32_t i) {
        const uint32_t eax = cpuid_query(1, 0).eax;
        wait(i);
        out_printf("CPU %d: 0x%X\n", i, cpuid_query(1, 0).eax);
        if (i == 1 || i == 2) report_warning("processor %d says 0x%X", i, eax);
        out_printf("end of CPU %d\n", i);
        done(i);
        return processor_step{eax};
      },
      order);
  run.text = cap.text();
  return run;
}

walk_run serial_walk() {
  numbered_machine().install();
  return walk_with_output([](int32_t) {}, [](int32_t) {});
}

TEST(ParallelWalk, ProcessorsFinishingInReverseMergeInProcessorOrder) {
  const walk_run serial = serial_walk();
  test::threaded_platform& p = test::install_threaded(numbered_machine().tables());
  reverse_finish turns;
  const walk_run parallel = walk_with_output([&](int32_t i) { turns.wait_turn(i); },
                                             [&](int32_t i) { turns.finished(i); });
  EXPECT_EQ(turns.order(), (std::vector<int32_t>{3, 2, 1, 0}));
  EXPECT_EQ(p.threads_started(), N);
  // Each thread starts on the processor it visits: no binding moves one.
  EXPECT_EQ(p.moves(), 0);
  EXPECT_EQ(parallel.values, serial.values);
  EXPECT_EQ(parallel.text, serial.text);
  EXPECT_NE(serial.text.find("CPU 1: 0x11\n[WARNING]: processor 1 says 0x11\nend of CPU 1"),
            std::string::npos);
  // One execution per processor: no answer crosses from one to another.
  for (int32_t i = 0; i < N; ++i)
    EXPECT_EQ(p.cpuid_count_on(i), 1u) << i;
}

TEST(ParallelWalk, CallerEndsOnTheLastProcessorKnowingItsAnswers) {
  test::threaded_platform& p = test::install_threaded(numbered_machine().tables());
  walk_with_output([](int32_t) {}, [](int32_t) {});
  EXPECT_EQ(test::threaded_platform::current_processor(), N - 1);
  const uint64_t executed = p.cpuid_count();
  EXPECT_EQ(cpuid_query(1, 0).eax, 0x10u + N - 1);
  EXPECT_EQ(p.cpuid_count(), executed);
}

TEST(ParallelWalk, RefusedBindingGivesTheSerialMessageAndDropsLaterProcessors) {
  for (const int32_t refused : {0, 2, 3}) {
    SCOPED_TRACE(refused);
    test::fake_machine m = numbered_machine();
    m.options().refused_bindings = {refused};
    m.install();
    const walk_run serial = walk_with_output([](int32_t) {}, [](int32_t) {});
    test::threaded_platform& p = test::install_threaded(
        m.tables(), {.refused_bindings = {refused}, .threads_fail_from = {}});
    const walk_run parallel = walk_with_output([](int32_t) {}, [](int32_t) {});
    EXPECT_GT(p.threads_started(), 0);
    EXPECT_FALSE(parallel.values.has_value());
    EXPECT_EQ(parallel.text, serial.text);
    EXPECT_NE(parallel.text.find("[ERROR]: Failed binding to CPU " + std::to_string(refused)),
              std::string::npos);
    // Where the walk in turn leaves the process: on the processor before, or
    // where it was.
    EXPECT_EQ(test::threaded_platform::current_processor(), refused - 1);
  }
}

TEST(ParallelWalk, StepThatStopsDropsTheProcessorsAfterIt) {
  const auto stop_at_one = [] {
    return walk_processors(N, [](int32_t i) {
      out_printf("CPU %d\n", i);
      return processor_step{i, i == 1 ? walk_on::stop : walk_on::next};
    });
  };
  numbered_machine().install();
  test::merged_capture serial_cap;
  const auto serial = stop_at_one();
  const std::string serial_text = serial_cap.text();
  test::install_threaded(numbered_machine().tables());
  test::merged_capture cap;
  EXPECT_EQ(stop_at_one(), serial);
  EXPECT_EQ(cap.text(), serial_text);
  EXPECT_EQ(test::threaded_platform::current_processor(), 1);
}

TEST(ParallelWalk, ProcessorsBeyondThePoolAreTakenInTurnByTheThreads) {
  constexpr int32_t many = 70;  // more than the walk starts threads for
  numbered_machine(many).install();
  const auto values = [] {
    return walk_processors(many, [](int32_t) { return processor_step{cpuid_query(1, 0).eax}; });
  };
  const auto serial = values();
  test::threaded_platform& p = test::install_threaded(numbered_machine(many).tables());
  EXPECT_EQ(values(), serial);
  EXPECT_EQ(p.threads_started(), 64);
  // Each thread's first processor is its own; each further one is a move.
  EXPECT_EQ(p.moves(), many - 64);
  for (int32_t i = 0; i < many; ++i)
    EXPECT_EQ(p.cpuid_count_on(i), 1u) << i;
  EXPECT_EQ(test::threaded_platform::current_processor(), many - 1);
}

TEST(ParallelWalk, ThreadsThatCannotStartLeaveTheSerialResult) {
  const walk_run serial = serial_walk();
  struct row {
    int32_t fail_from;
    int32_t started;
    std::size_t seen;  // threads that executed CPUID
  };
  // Without a thread the caller walks in turn; otherwise it visits the
  // processors of the threads that did not start.
  for (const row r : {row{0, 0, 1}, row{1, 1, 2}, row{3, 3, 4}}) {
    SCOPED_TRACE(r.fail_from);
    test::threaded_platform& p = test::install_threaded(
        numbered_machine().tables(), {.refused_bindings = {}, .threads_fail_from = r.fail_from});
    const walk_run run = walk_with_output([](int32_t) {}, [](int32_t) {});
    EXPECT_EQ(p.threads_started(), r.started);
    EXPECT_EQ(p.threads_seen(), r.seen);
    EXPECT_EQ(run.values, serial.values);
    EXPECT_EQ(run.text, serial.text);
  }
}

TEST(ParallelWalk, WalkInTurnStaysOnTheCallingThread) {
  const walk_run serial = serial_walk();
  test::threaded_platform& p = test::install_threaded(numbered_machine().tables());
  const walk_run run = walk_with_output([](int32_t) {}, [](int32_t) {}, walk_order::in_turn);
  EXPECT_EQ(p.threads_started(), 0);
  EXPECT_EQ(p.threads_seen(), 1u);
  EXPECT_EQ(run.text, serial.text);
}

}  // namespace
}  // namespace wafertop
