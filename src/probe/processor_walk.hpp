#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// The one loop over the logical processors. It binds the process to each in
// turn and hands the processor to a visit, which reads there what its pass
// needs and answers with that processor's result; the walk keeps the results in
// processor order. The walk owns the binding and nothing else, and a visit
// depends only on the processor it is given, so the walk alone decides how the
// processors are visited.
namespace wafertop {

// What a visit asks of the walk after its processor.
enum class walk_on : uint8_t { next, stop };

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

// Binds the process to logical processor i; a refusal is reported as
// "Failed binding to CPU i" (an error line) and answers false.
bool bind_for_walk(int32_t i);

namespace walk_detail {
// The result of a visit that keeps nothing.
struct nothing {};
}  // namespace walk_detail

// Visits logical processors 0..n-1: binds to each and calls visit(i) while
// bound there.
// - visit returns a processor_step<T>: the walk keeps each value and ends after
//   a step that stops (its value kept last). The values in processor order;
//   nothing after a refused binding, which ends the walk at that processor.
// - visit returns a walk_on: the same walk keeping nothing; false after a
//   refused binding.
// The process stays bound to the last processor the walk reached.
template <typename Visit>
auto walk_processors(int32_t n, Visit&& visit) {
  using result = std::invoke_result_t<Visit&, int32_t>;
  if constexpr (std::is_same_v<result, walk_on>) {
    return walk_processors(n,
                           [&visit](int32_t i) {
                             return processor_step{walk_detail::nothing{}, visit(i)};
                           })
        .has_value();
  } else {
    using value = decltype(std::declval<result>().value);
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
