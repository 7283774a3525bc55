#include "probe/parallel_walk.hpp"

#include <memory>

namespace wafertop::walk_detail {

bool run_on_threads(int32_t threads, const std::function<void()>& work) {
  std::vector<std::unique_ptr<joined_thread>> pool;
  pool.reserve(static_cast<std::size_t>(threads));
  for (int32_t t = 0; t < threads; ++t) {
    std::unique_ptr<joined_thread> thread = current_platform().start_thread(work);
    // The threads started take every processor between them.
    if (!thread) break;
    pool.push_back(std::move(thread));
  }
  return !pool.empty();  // each handle waits for its thread as it goes
}

void settle_on(int32_t last, cpuid_answers answers) {
  if (last >= 0) bind_to_processor(last);
  current_cpuid_answers() = std::move(answers);
}

}  // namespace wafertop::walk_detail
