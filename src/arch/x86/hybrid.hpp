#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "arch/x86/cpu_record.hpp"

// Processors that mix core types (Intel P-cores with E-cores and low-power
// E-cores, AMD Zen 5 with Zen 5c, and AMD parts with low-power cores too) differ from core to core
// in caches and frequency, so these facts are read on every logical processor while the process is
// bound there, and counted per core type afterwards in place of the starting processor's.
// Processors with one kind of core never get here.
namespace wafertop {

// Intel, on the processor the process is bound to: its core type (leaf 1AH;
// an E-core without a level-3 cache in its own leaf 04H is a low-power one), its
// own leaf 04H descriptors, threads per core (leaf 0BH, with x2APIC) and its leaf
// 16H maximum (else the operating system's, read_processor_clock).
void read_intel_processor_facts(const cpu_record& cpu, int32_t i, bool x2apic, processor_record& p);

// AMD, on the processor the process is bound to: x2APIC ID, SMT mask, threads
// per core and core type from leaf 80000026H, its own leaf 8000001DH
// descriptors and its leaf 16H maximum (else the operating system's).
processor_record read_amd_processor_facts(const cpu_record& cpu, int32_t i);

// The core types among the processors: distinct cores (APIC IDs with their SMT
// bits dropped), their threads, and the highest frequency of each type.
std::vector<core_type_record> count_core_types(const std::vector<processor_record>& processors);

// The caches of one level (index of cache_record::level()) among the processors
// that have it, each counted once by its own sharing mask, grouped by size.
std::vector<cache_size_count> count_cache_sizes(const std::vector<processor_record>& processors,
                                                std::size_t level);

// What the walk over the processors read on each of them replaces what the
// probes read on the starting processor alone: the core types; per cache level
// its sizes, with the first size as the level's size and the number of its
// distinct caches as its count (each level the processors have exists). The
// maximum frequency follows from the core types (settle_max_frequency).
void count_hybrid_facts(topology_record& topo, cache_record& cach);

}  // namespace wafertop
