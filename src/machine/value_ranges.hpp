#pragma once

#include <cstdint>
#include <string_view>

// The values a machine can have. Every number read from a register, a system
// file or a dump line that the report uses is checked against its range once,
// where it is read; a value outside is absent (the next source is asked), and
// with -v the first one of each source says so.
namespace wafertop {

struct value_range {
  uint64_t min = 0;
  uint64_t max = 0;
  constexpr bool holds(uint64_t v) const { return v >= min && v <= max; }
};

// A maximum clock, in MHz and in the kHz the kernel states.
inline constexpr value_range FREQUENCY_MHZ{1, 20000};
inline constexpr value_range FREQUENCY_KHZ{1000, 20000000};
// A cache's size in bytes: 1 KiB to 1 TiB.
inline constexpr value_range CACHE_BYTES{uint64_t{1} << 10, uint64_t{1} << 40};
// cpu_capacity: the kernel's scale of 0 to 1024.
inline constexpr value_range CPU_CAPACITY{0, 1024};

// An SVE or SME vector length in bytes: a multiple of 16 from 16 to 256.
constexpr bool arm_vector_length_known(uint64_t bytes) {
  return bytes >= 16 && bytes <= 256 && bytes % 16 == 0;
}

// "[WARNING]: Ignoring <source>: <value> (expected <min> to <max>)" with -v,
// the first time a source is ignored in a run (a processor's file is named with
// "cpu*" in place of its number, so that it is said once for all).
void warn_ignored_value(std::string_view source, std::string_view value, value_range range);
// The same for a number.
void warn_ignored_value(std::string_view source, uint64_t value, value_range range);
// Forgets which sources were said (a new run).
void forget_ignored_values();

// The source's name with each "/cpuN/" as "/cpu*/".
std::string generic_cpu_path(std::string_view path);

}  // namespace wafertop
