#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// A set of CPU numbers as the kernel writes it ("0-3,8,10-11": the online list,
// thread siblings, packages, clusters, the processors a cache serves, a NUMA
// node's CPUs), kept as its ranges so that a hostile "0-4294967295" costs two
// numbers, not four billion.
namespace wafertop {

// The highest CPU number a list may name: the kernel's are below 2^32.
inline constexpr uint64_t MAX_CPU_NUMBER = 0xFFFFFFFF;

class cpu_ranges {
 public:
  // The set of a kernel CPU list: numbers and ranges "a-b" (a <= b) separated
  // by commas, in any order, overlaps merged, with blanks, newlines and NUL
  // bytes around it; a list of nothing is the empty set. Nothing for any other
  // text, or a number above MAX_CPU_NUMBER: the list is unusable.
  static std::optional<cpu_ranges> parse(std::string_view text);
  // The set of one CPU.
  static cpu_ranges single(uint64_t cpu);

  bool contains(uint64_t cpu) const;
  uint64_t count() const;
  // The lowest CPU of the set; nothing when it is empty.
  std::optional<uint64_t> first() const;
  bool empty() const { return ranges_.empty(); }
  // Every CPU of this set is one of `other`'s (the empty set is within any).
  bool within(const cpu_ranges& other) const;
  // How many of `cpus` (sorted, each once) are in the set.
  std::size_t count_among(std::span<const uint64_t> cpus) const;

  friend bool operator==(const cpu_ranges&, const cpu_ranges&) = default;
  friend auto operator<=>(const cpu_ranges& a, const cpu_ranges& b) {
    return a.ranges_ <=> b.ranges_;
  }

 private:
  std::vector<std::pair<uint64_t, uint64_t>> ranges_;  // sorted, disjoint, not adjacent
};

// The number of CPUs of a set that names some, as a processor count; nothing
// for the empty set or more than INT32_MAX CPUs.
std::optional<int32_t> processor_count_of(const cpu_ranges& set);

}  // namespace wafertop
