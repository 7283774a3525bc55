#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/probe_options.hpp"
#include "probe/cpu_record.hpp"

namespace wafertop {

// Builds the record: vendor and levels, features, hypervisor, brand string,
// microarchitecture, frequency, caches, topology, the maximum frequency's
// source (measured only when `options` asks); the peak estimate is made from it
// afterwards (estimate/peak.hpp). Nothing after an unknown vendor, or when the
// caches or the topology cannot be established.
std::optional<cpu_record> probe_cpu(const probe_options& options = {});

// The steps of probe_cpu, in its order.
// Leaf 0: levels and vendor; false (after the error) for an unknown vendor.
bool probe_vendor(cpu_record& cpu);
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
