/*
 * Checks walk_processors, which binds the process to processors 0 to n - 1 in turn and calls a
 * visit on each. A visit that returns a processor_step has its values collected into a vector; one
 * that returns only walk_on makes the walk give a bool. The bind and CPUID counts of the installed
 * platform show how far a walk went.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "arch/x86/cpuid.hpp"
#include "probe/processor_walk.hpp"
#include "support/fake_machine.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

// Four processors, each answering leaf 1 with its own number plus 0x10 in EAX.
test::fake_machine numbered_machine() {
  // The differing answers let a visit prove where it ran: 0x12 can only come from processor 2,
  // whatever number the visit was given.
  test::fake_machine m(4);
  for (uint32_t i = 0; i < 4; ++i)
    m.on(i, 1, 0, {0x10 + i, 0, 0, 0});
  return m;
}

// What processor the visit really ran on, next to the number it was given.
struct seen {
  int32_t given;
  uint32_t read;
  friend bool operator==(const seen&, const seen&) = default;
};

TEST(ProcessorWalk, VisitsEachProcessorBoundInOrder) {
  table_platform& p = numbered_machine().install();
  stream_capture cap;
  const std::optional<std::vector<seen>> values = walk_processors(4, [](int32_t i) {
    return processor_step{seen{i, cpuid_query(1, 0).eax}};
  });
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(*values, (std::vector<seen>{{0, 0x10}, {1, 0x11}, {2, 0x12}, {3, 0x13}}));
  EXPECT_EQ(p.bind_count(), 4u);
  EXPECT_EQ(p.current_processor(), 3);  // the walk leaves the process on the last one
  EXPECT_EQ(cap.err(), "");
}

// The visit on processor 1 reads 0x11 and asks to stop. Its value is still kept, and processors 2
// and 3 are never bound.
TEST(ProcessorWalk, StopKeepsTheStoppingValueAndBindsNoFurther) {
  table_platform& p = numbered_machine().install();
  const std::optional<std::vector<uint32_t>> values = walk_processors(4, [](int32_t) {
    const uint32_t eax = cpuid_query(1, 0).eax;
    return processor_step{eax, eax == 0x11 ? walk_on::stop : walk_on::next};
  });
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(*values, (std::vector<uint32_t>{0x10, 0x11}));
  EXPECT_EQ(p.bind_count(), 2u);
  EXPECT_EQ(p.cpuid_count(), 2u);
}

TEST(ProcessorWalk, RefusedBindingIsReportedOnceAndEndsTheWalk) {
  struct row {
    int32_t refused;
    std::vector<int32_t> visited;
  };
  const row rows[] = {{0, {}}, {2, {0, 1}}, {3, {0, 1, 2}}};
  for (const row& r : rows) {
    test::fake_machine m = numbered_machine();
    // Processor 3 is refused in every row, so a walk that went on after refusing 0 or 2 would
    // write a second error.
    m.options().refused_bindings = {r.refused, 3};
    table_platform& p = m.install();
    stream_capture cap;
    std::vector<int32_t> visited;
    const std::optional<std::vector<int32_t>> values = walk_processors(4, [&visited](int32_t i) {
      visited.push_back(i);
      return processor_step{i};
    });
    // The values of earlier visits are dropped: a refusal gives no vector at all, not a shorter
    // one.
    EXPECT_FALSE(values.has_value()) << r.refused;
    EXPECT_EQ(visited, r.visited) << r.refused;
    // The refused attempt counts as well: with processor 2 refused, two visits and three bindings.
    EXPECT_EQ(p.bind_count(), r.visited.size() + 1) << r.refused;
    EXPECT_EQ(cap.err(), "[ERROR]: Failed binding to CPU " + std::to_string(r.refused) + "\n");
  }
}

// A count of zero or below visits nothing and still succeeds, so false means a refused binding and
// not an empty walk. Visits made before the refusal keep their effects, as the last row shows with
// processor 0.
TEST(ProcessorWalk, VisitThatKeepsNothing) {
  struct row {
    int32_t n;
    std::optional<int32_t> refused;
    bool ok;
    std::vector<int32_t> visited;
    const char* err;
  };
  const row rows[] = {
      {4, std::nullopt, true, {0, 1, 2, 3}, ""},
      {0, std::nullopt, true, {}, ""},
      {-1, std::nullopt, true, {}, ""},
      {4, 1, false, {0}, "[ERROR]: Failed binding to CPU 1\n"},
  };
  for (const row& r : rows) {
    test::fake_machine m = numbered_machine();
    if (r.refused) m.options().refused_bindings = {*r.refused};
    m.install();
    stream_capture cap;
    std::vector<int32_t> visited;
    const bool ok = walk_processors(r.n, [&visited](int32_t i) {
      visited.push_back(i);
      return walk_on::next;
    });
    EXPECT_EQ(ok, r.ok) << r.n;
    EXPECT_EQ(visited, r.visited) << r.n;
    EXPECT_EQ(cap.err(), r.err) << r.n;
  }
}

}  // namespace
}  // namespace wafertop
