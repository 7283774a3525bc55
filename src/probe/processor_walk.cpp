#include "probe/processor_walk.hpp"

#include <memory>

#include "cli/diagnostics.hpp"
#include "probe/binding.hpp"

namespace wafertop {
namespace walk_detail {
namespace {

// Threads beyond this many would wait for one another more than they visit.
constexpr int32_t MAX_POOL = 64;

}  // namespace

int32_t pool_size(int32_t n, walk_order order) {
  if (order == walk_order::in_turn || n < 2 || !current_platform().supports_parallel_walk())
    return 0;
  return min_int(n, MAX_POOL);
}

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

void report_refused(int32_t i) {
  report_error("Failed binding to CPU %d", i);
}

void settle_on(int32_t last, cpuid_answers answers) {
  if (last >= 0) bind_to_processor(last);
  current_cpuid_answers() = std::move(answers);
}

}  // namespace walk_detail

bool bind_for_walk(int32_t i) {
  if (bind_to_processor(i)) return true;
  walk_detail::report_refused(i);
  return false;
}

}  // namespace wafertop
