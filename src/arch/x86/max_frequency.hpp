#pragma once

#include <cstdint>
#include <optional>

#include "arch/x86/cpu_record.hpp"
#include "cli/probe_options.hpp"

// The maximum frequency of each logical processor, from the first source that
// gives one: CPUID leaf 0x16, else the operating system's maximum (files read
// without moving the process), else, on request only, a clock measured on one
// processor of each core type.
namespace wafertop {

// The operating system's maximum for processor i, read without moving the
// process.
processor_clock read_os_clock(int32_t i);

// In a walk's visit on processor i of a processor that mixes core types:
// `leaf_mhz` is its leaf 0x16 maximum, -1 when the leaf gave none. Where it
// gives none, the operating system is asked for processor i's maximum. Sets
// the processor's maximum, its source and what was read.
void read_processor_clock(int32_t i, int32_t leaf_mhz, processor_record& p);

// After the topology probe (and, on processors that mix core types, the count
// of the core types): the maximum of the processors of the set, each core
// type's highest on its own, with its source. The operating system is asked
// for the processors no walk visited; a measurement runs, with
// `measure_frequency`, where no source gives a value. In verbose mode
// "Can't read max frequency from the operating system" once when the
// operating system was asked and answered for no processor.
void settle_max_frequency(const probe_options& options, topology_record& topo,
                          frequency_record& freq);

// The operating system's maximum for processor i as the raw dump records it:
// what the probe read, else the system's answer now.
std::optional<uint32_t> os_max_khz_for_dump(const frequency_record& freq, int32_t i);

}  // namespace wafertop
