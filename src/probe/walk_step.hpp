#pragma once

#include <cstdint>

// What a visit of the walk over the processors answers, and how a walk may
// visit them (processor_walk.hpp).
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

}  // namespace wafertop
