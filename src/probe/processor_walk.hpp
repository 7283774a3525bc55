#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "probe/parallel_walk.hpp"
#include "probe/walk_step.hpp"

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

// Binds the calling thread to logical processor i; a refusal is reported as
// "Failed binding to CPU i" (an error line) and answers false.
bool bind_for_walk(int32_t i);

namespace walk_detail {

// The result of a visit that keeps nothing.
struct nothing {};

// The threads that visit n processors at once; 0 when the walk goes in turn.
int32_t pool_size(int32_t n, walk_order order);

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
