#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli/output.hpp"
#include "platform/platform.hpp"
#include "probe/binding.hpp"

// The one loop over the logical processors. It binds to each and hands the
// processor to a visit, which reads there what its pass needs and answers with
// that processor's result; the walk keeps the results in processor order. The
// walk owns the binding and nothing else, and a visit depends only on the
// processor it is given, so the walk alone decides how the processors are
// visited: in turn on the calling thread, or, where the platform lets threads
// bind themselves, several at once on threads each bound to the processor it
// visits. Either way the results, what the visits write on both streams and a
// refused binding's message come out as the walk in turn gives them.
namespace wafertop {

// What a visit asks of the walk after its processor.
enum class walk_on : uint8_t { next, stop };

// How a walk may visit its processors. A pass that usually stops after its
// first processors, or whose visits must not run at once (a clock measured on
// busy cores), walks them in turn.
enum class walk_order : uint8_t { any, in_turn };

// One processor's result, and whether the walk goes on after it.
template <typename T>
struct processor_step {
  T value;
  walk_on then = walk_on::next;
};
template <typename T>
processor_step(T) -> processor_step<T>;
template <typename T>
processor_step(T, walk_on) -> processor_step<T>;

// Binds the calling thread to logical processor i; a refusal is reported as
// "Failed binding to CPU i" (an error line) and answers false.
bool bind_for_walk(int32_t i);

namespace walk_detail {

// The result of a visit that keeps nothing.
struct nothing {};

// The threads that visit n processors at once; 0 when the walk goes in turn.
int32_t pool_size(int32_t n, walk_order order);

// Runs `work` on up to `threads` new threads and waits for them; false when
// not one could be started (nothing has run then).
bool run_on_threads(int32_t threads, const std::function<void()>& work);

// "Failed binding to CPU i", an error line.
void report_refused(int32_t i);

// Leaves the calling thread as the walk in turn would have: bound to `last`
// (none when below 0) and knowing the answers given there.
void settle_on(int32_t last, cpuid_answers answers);

// What one processor's visit is given room for before the threads start: a
// thread that allocates nothing needs no memory of its own (a new allocator
// arena costs it page faults, trapped by a hypervisor). One processor's raw
// dump is about 85 rows of 61 bytes from about as many answers.
inline constexpr std::size_t HELD_BYTES_PER_PROCESSOR = 8192;
inline constexpr std::size_t ANSWERS_PER_PROCESSOR = 128;

// What one processor's visit left, kept until the merge.
template <typename Value>
struct visited {
  visited() {
    output.reserve(HELD_BYTES_PER_PROCESSOR);
    answers.reserve(ANSWERS_PER_PROCESSOR);
  }
  enum class outcome : uint8_t { none, refused, done };
  outcome result = outcome::none;
  walk_on then = walk_on::next;
  std::optional<Value> value;
  held_output output;
  cpuid_answers answers;
};

// The processors not yet taken, and the first one in order that ends the walk
// (a refused binding, or the one after a step that stops).
struct walk_progress {
  std::atomic<int32_t> next{0};
  std::atomic<int32_t> end;
  explicit walk_progress(int32_t n) : end(n) {}
  void end_at(int32_t i) {
    int32_t seen = end.load();
    while (i < seen && !end.compare_exchange_weak(seen, i)) {
    }
  }
};

template <typename Value, typename Visit>
void visit_taken(std::vector<visited<Value>>& slots, walk_progress& progress, Visit& visit) {
  for (;;) {
    const int32_t i = progress.next.fetch_add(1);
    if (i >= progress.end.load()) return;
    visited<Value>& slot = slots[static_cast<std::size_t>(i)];
    const cpuid_answers_scope answers(slot.answers);
    if (!bind_to_processor(i)) {
      slot.result = visited<Value>::outcome::refused;
      progress.end_at(i);
      return;
    }
    {
      const holding_output hold(slot.output);
      auto step = visit(i);
      slot.then = step.then;
      slot.value.emplace(std::move(step.value));
    }
    slot.result = visited<Value>::outcome::done;
    if (slot.then == walk_on::stop) progress.end_at(i + 1);
  }
}

// The slots in processor order, as the walk in turn would have left them.
template <typename Value>
std::optional<std::vector<Value>> merge(std::vector<visited<Value>>& slots) {
  std::optional<std::vector<Value>> values(std::in_place);
  values->reserve(slots.size());
  int32_t last = -1;
  for (visited<Value>& slot : slots) {
    const int32_t i = last + 1;
    if (slot.result != visited<Value>::outcome::done) {
      // Every processor before the end was visited, so this one was refused.
      report_refused(i);
      settle_on(last, {});
      return std::nullopt;
    }
    slot.output.release();
    values->push_back(std::move(*slot.value));
    last = i;
    if (slot.then == walk_on::stop) break;
  }
  if (last >= 0) settle_on(last, std::move(slots[static_cast<std::size_t>(last)].answers));
  return values;
}

// Visits processors 0..n-1 on `threads` threads; nothing when none could start.
template <typename Value, typename Visit>
std::optional<std::optional<std::vector<Value>>> walk_at_once(int32_t n, int32_t threads,
                                                              Visit& visit) {
  std::vector<visited<Value>> slots(static_cast<std::size_t>(n));
  walk_progress progress(n);
  if (!run_on_threads(threads, [&] { visit_taken<Value>(slots, progress, visit); }))
    return std::nullopt;
  return merge(slots);
}

}  // namespace walk_detail

// Visits logical processors 0..n-1: binds to each and calls visit(i) while
// bound there.
// - visit returns a processor_step<T>: the walk keeps each value and ends after
//   a step that stops (its value kept last). The values in processor order;
//   nothing after a refused binding, which ends the walk at that processor.
// - visit returns a walk_on: the same walk keeping nothing; false after a
//   refused binding.
// The calling thread ends bound to the last processor the walk reached, with
// the answers given there, as when it visits every processor itself.
template <typename Visit>
auto walk_processors(int32_t n, Visit&& visit, walk_order order = walk_order::any) {
  using result = std::invoke_result_t<Visit&, int32_t>;
  if constexpr (std::is_same_v<result, walk_on>) {
    return walk_processors(
               n,
               [&visit](int32_t i) {
                 return processor_step{walk_detail::nothing{}, visit(i)};
               },
               order)
        .has_value();
  } else {
    using value = decltype(std::declval<result>().value);
    if (const int32_t threads = walk_detail::pool_size(n, order); threads > 0)
      if (auto merged = walk_detail::walk_at_once<value>(n, threads, visit)) return *merged;
    std::optional<std::vector<value>> values(std::in_place);
    values->reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; ++i) {
      if (!bind_for_walk(i)) return std::optional<std::vector<value>>{};
      result step = visit(i);
      values->push_back(std::move(step.value));
      if (step.then == walk_on::stop) break;
    }
    return values;
  }
}

}  // namespace wafertop
