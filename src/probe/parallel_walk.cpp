/*
 * Starts the threads that walk_at_once works with, and sets the calling thread's binding and
 * answers for merge.
 */
#include "probe/parallel_walk.hpp"

namespace wafertop::walk_detail {

thread_pool start_threads(int32_t threads, const std::function<void(int32_t)>& work) {
  thread_pool pool;
  pool.reserve(static_cast<std::size_t>(threads));
  for (int32_t t = 0; t < threads; ++t) {
    // work is captured by reference, so it must outlive the threads; t is copied because the loop
    // changes it.
    std::unique_ptr<joined_thread> thread =
        current_platform().start_thread([&work, t] { work(t); }, t);
    if (!thread) break;
    pool.push_back(std::move(thread));
  }
  return pool;
}

void settle_on(int32_t last, cpuid_answers answers) {
  if (last >= 0) bind_to_processor(last);
  current_cpuid_answers() = std::move(answers);
}

}  // namespace wafertop::walk_detail
