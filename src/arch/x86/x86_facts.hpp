#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "machine/facts.hpp"

// The machine's facts of an x86 processor, read once from its record.
namespace wafertop {

machine_facts x86_facts_of(const cpu_record& cpu);

// The parts, for the tests of each.
signature_facts signature_facts_of(uint32_t leaf1_eax);
name_facts name_facts_of(const cpu_record& cpu);
core_facts core_facts_of(const cpu_record& cpu);
std::vector<core_kind> core_kinds_of(const cpu_record& cpu);
// The sizes of a level (index of cache_record::level()) the report lists one
// by one: those of cach.sizes on a processor with more than one core type
// whose caches of that level differ in size; none otherwise.
const std::vector<cache_size_count>& cache_sizes_shown(const cpu_record& cpu, std::size_t level);
// The level's caches: one entry per size of `sizes` when it holds any, else
// the level's one size and count.
cache_facts cache_facts_of(const cache_level& level,
                           const std::vector<cache_size_count>& sizes = {});
extension_facts avx_facts_of(const feature_flags& features);
extension_facts fma_facts_of(const feature_flags& features);

// "Intel", "AMD", or "Unknown" for a vendor the program refuses.
std::string_view vendor_name(cpu_vendor vendor);
// "P", "E", "LP-E" or "unknown": how the report and the JSON object name a kind of core.
std::string_view core_type_label(core_type type);

}  // namespace wafertop
