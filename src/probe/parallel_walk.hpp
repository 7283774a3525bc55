#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cli/output.hpp"
#include "platform/platform.hpp"
#include "probe/binding.hpp"
#include "probe/walk_step.hpp"

// The walk over the processors at once: threads each bound to the processor
// it visits, taking processors from a shared counter, each visit's results,
// output and answers kept apart until they are merged in processor order.
// Used by walk_processors (processor_walk.hpp) only.
namespace wafertop {

namespace walk_detail {

// The threads of a walk; destroying it waits for each to end.
using thread_pool = std::vector<std::unique_ptr<joined_thread>>;

// Starts work(t) on threads t = 0, 1, ..., threads - 1, thread t placed on
// processor t from its start; stops at the first that cannot start, so the
// pool then holds fewer (none when not one could start).
thread_pool start_threads(int32_t threads, const std::function<void(int32_t)>& work);

// "Failed binding to CPU i", an error line.
void report_refused(int32_t i);

// Leaves the calling thread as the walk in turn would have: bound to `last`
// (none when below 0) and knowing the answers given there.
void settle_on(int32_t last, cpuid_answers answers);

// What one processor's visit left, kept until the merge.
template <typename Value>
struct visited {
  enum class outcome : uint8_t { none, refused, done };
  outcome result = outcome::none;
  walk_on then = walk_on::next;
  std::optional<Value> value;
  held_output output;
  cpuid_answers answers;
};

// The processors not yet taken (each thread's first processor is its own, so
// the shared ones start after them), and the first one in order that ends the
// walk (a refused binding, or the one after a step that stops).
struct walk_progress {
  std::atomic<int32_t> next;
  std::atomic<int32_t> end;
  walk_progress(int32_t n, int32_t threads) : next(threads), end(n) {}
  void end_at(int32_t i) {
    int32_t seen = end.load();
    while (i < seen && !end.compare_exchange_weak(seen, i)) {
    }
  }
};

// Visits processor i into its slot; false when its binding is refused.
template <typename Value, typename Visit>
bool visit_one(visited<Value>& slot, int32_t i, walk_progress& progress, Visit& visit) {
  const cpuid_answers_scope answers(slot.answers);
  if (!bind_to_processor(i)) {
    slot.result = visited<Value>::outcome::refused;
    progress.end_at(i);
    return false;
  }
  {
    const holding_output hold(slot.output);
    auto step = visit(i);
    slot.then = step.then;
    slot.value.emplace(std::move(step.value));
  }
  slot.result = visited<Value>::outcome::done;
  if (slot.then == walk_on::stop) progress.end_at(i + 1);
  return true;
}

// Visits `first`, the processor the thread was started on (its binding moves
// nothing), then the processors not yet taken, until the walk's end.
template <typename Value, typename Visit>
void visit_from(int32_t first, std::vector<visited<Value>>& slots, walk_progress& progress,
                Visit& visit) {
  for (int32_t i = first; i < progress.end.load(); i = progress.next.fetch_add(1))
    if (!visit_one(slots[static_cast<std::size_t>(i)], i, progress, visit)) return;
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
// The first processors of the threads that could not start are the calling
// thread's.
template <typename Value, typename Visit>
std::optional<std::optional<std::vector<Value>>> walk_at_once(int32_t n, int32_t threads,
                                                              Visit& visit) {
  std::vector<visited<Value>> slots(static_cast<std::size_t>(n));
  walk_progress progress(n, threads);
  const std::function<void(int32_t)> work = [&](int32_t first) {
    visit_from<Value>(first, slots, progress, visit);
  };
  {
    const thread_pool pool = start_threads(threads, work);
    if (pool.empty()) return std::nullopt;
    for (auto t = static_cast<int32_t>(pool.size()); t < threads; ++t)
      work(t);
  }
  return merge(slots);
}

}  // namespace walk_detail

}  // namespace wafertop
