#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "machine/facts.hpp"

// The value text of every report line, made from the line's facts. Producers
// that can fail (after reporting an internal error) or whose line may be left
// out return nothing.
namespace wafertop {

std::optional<std::string> get_str_sockets(const core_facts& topology);
// "4.200 GHz", "800 MHz", or "Unknown"; a measured value says so:
// "3.650 GHz (measured)".
std::string get_str_max_frequency(std::optional<int64_t> mhz,
                                  frequency_source source = FREQUENCY_CPUID);
// "537.60 GFLOP/s", or "Unknown".
std::string get_str_peak_perf(std::optional<int64_t> flops);
// total false: the cores of one socket; true: of all sockets. With more than
// one kind of core, the cores of each kind as well. SMT switched off is named
// as the architecture names it ("HT disabled" on Intel, "SMT disabled" on AMD).
std::string get_str_cores(const core_facts& topology, const std::vector<core_kind>& kinds,
                          bool total);
// "NEON,SVE2 (128-bit)", "NEON,SVE (512-bit)", "NEON,SVE2" without a known
// length, or "No" without any.
std::string get_str_simd(const simd_facts& simd);
// "AVX,AVX2", "FMA3", or "No" without any.
std::string get_str_avx(const extension_facts& avx);
std::string get_str_fma(const extension_facts& fma);

// The four cache lines: nothing when the processor has no cache of the level
// (the line is then left out).
std::optional<std::string> get_str_l1i_size(const cache_facts& l1i);
std::optional<std::string> get_str_l1d_size(const cache_facts& l1d);
std::optional<std::string> get_str_l2_size(const cache_facts& l2);
std::optional<std::string> get_str_l3_size(const cache_facts& l3);

// The common form of the four cache texts: "32KB", or "32KB (128KB Total)".
std::optional<std::string> get_str_cache(int32_t size, uint32_t num_caches);

// A level's caches: the common form for one size, and for more than one each
// size once, in the order of the entries, then the total of all of them:
// "1.25MB + 2MB (14MB Total)". No entries give the common form of nothing.
std::optional<std::string> get_str_cache_sizes(const cache_facts& level);

}  // namespace wafertop
