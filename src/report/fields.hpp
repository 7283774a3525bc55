#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "probe/cpu_record.hpp"

// The value text of every report line. Producers that can fail (after
// reporting an internal error) or whose line may be left out return nothing.
namespace wafertop {

std::optional<std::string> get_str_sockets(const topology_record& topo);
std::string get_str_max_frequency(const frequency_record& freq);
std::string get_str_peak_perf(int64_t flops);
// total false: the cores of one socket; true: of all sockets.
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

uint32_t get_nsockets(const topology_record& topo);
cpu_vendor get_cpu_vendor(const cpu_record& cpu);

}  // namespace wafertop
