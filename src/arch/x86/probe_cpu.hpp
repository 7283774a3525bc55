#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "arch/x86/cpu_record.hpp"
#include "cli/probe_options.hpp"

namespace wafertop {

// Which vendors a probe goes on with: the two the program knows, or any (the
// raw dump, which needs only CPUID and the processors).
enum class vendor_rule : uint8_t { known, any };

// The part of the record every output that reads the processor needs: vendor
// and levels, features, hypervisor, brand string, signature, and the number of
// logical processors the process may use (topology.logical_total). No cache,
// topology, frequency or microarchitecture probe runs. Nothing after an
// unknown vendor when `rule` is known.
std::optional<cpu_record> probe_identity(vendor_rule rule);

// What the raw dump needs: probe_identity for any vendor, and with
// `options.measure_frequency` the maximum frequency's sources as the report
// settles them, so that a clock measured where no other source gives one goes
// into the dump. Only then, and only on a processor that mixes core types
// (measured once per type), do the cache and topology probes run, silently;
// where they fail the clock is measured once, as on cores all alike.
std::optional<cpu_record> probe_for_dump(const probe_options& options);

// What the debug report needs: probe_identity for a known vendor (the
// hypervisor with it), then, only for their diagnostics and in the report's
// order, the microarchitecture lookup, the frequency probe of the processor
// the program starts on (leaf 0x16) and, where it gives no maximum, the
// operating system's maximum of every processor, read without moving the
// process. No cache or topology probe, no measurement, no binding. Nothing
// after an unknown vendor.
std::optional<cpu_record> probe_for_debug();

// Builds the record: probe_identity for a known vendor, then the
// microarchitecture, frequency, caches, topology, the maximum frequency's
// source (measured only when `options` asks); the peak estimate is made from it
// afterwards (estimate/peak.hpp). Nothing after an unknown vendor, or when the
// caches or the topology cannot be established.
std::optional<cpu_record> probe_cpu(const probe_options& options = {});

// The steps of probe_identity, in its order.
// Leaf 0: levels and vendor; for an unknown vendor VENDOR_INVALID, and false
// after the error when `rule` is known.
bool probe_vendor(cpu_record& cpu, vendor_rule rule = vendor_rule::known);
// Leaves 1, 7 and 0x80000001 (features, hypervisor, topology extensions), and
// on AMD leaf 0x80000026 for the hybrid flag.
void probe_features(cpu_record& cpu);
// The brand string, or "Unknown" without leaf 0x80000004.
void probe_name(cpu_record& cpu);

// The brand string of leaves 0x80000002-4, leading spaces dropped, runs of
// spaces shrunk to one, and anything but printable ASCII shown as '?'.
std::string read_brand_string();

// Trims a raw 48-byte brand string as read_brand_string does (spaces only).
std::string trim_brand_string(const std::string& raw);

int64_t max_frequency_of(const frequency_record& freq);

}  // namespace wafertop
