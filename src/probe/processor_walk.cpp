#include "probe/processor_walk.hpp"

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

void report_refused(int32_t i) {
  report_error("Failed binding to CPU %d", i);
}

}  // namespace walk_detail

bool bind_for_walk(int32_t i) {
  if (bind_to_processor(i)) return true;
  walk_detail::report_refused(i);
  return false;
}

}  // namespace wafertop
