#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "probe/cpu_record.hpp"

// The value text of every report line. Producers that can fail (after
// reporting an internal error) or whose line may be left out return nothing.
namespace wafertop {

std::optional<std::string> get_str_sockets(const topology_record& topo);
std::string get_str_max_frequency(const frequency_record& freq);
std::string get_str_peak_perf(int64_t flops);
// total false: the cores of one socket; true: of all sockets. With more than
// one core type, the cores of each type as well.
std::string get_str_cores(const cpu_record& cpu, const topology_record& topo, bool total);
std::string get_str_avx(const cpu_record& cpu);
std::string get_str_fma(const cpu_record& cpu);

std::optional<std::string> get_str_l1i_size(const cache_record& cach);
std::optional<std::string> get_str_l1d_size(const cache_record& cach);
// Nothing when the record has no L2 (the line is then left out).
std::optional<std::string> get_str_l2_size(const cache_record& cach);
// Nothing when the record has no L3 (the line is then left out).
std::optional<std::string> get_str_l3_size(const cache_record& cach);

// The common form of the four cache texts: "32KB", or "32KB (128KB Total)".
std::optional<std::string> get_str_cache(int32_t size, uint32_t num_caches);

// Caches of a level in more than one size: each size once, in the order of the
// list, then the total of all of them: "1.25MB + 2MB (14MB Total)". A list of
// one size gives the common form.
std::optional<std::string> get_str_cache_sizes(const std::vector<cache_size_count>& sizes);

uint32_t get_nsockets(const topology_record& topo);
cpu_vendor get_cpu_vendor(const cpu_record& cpu);

}  // namespace wafertop
