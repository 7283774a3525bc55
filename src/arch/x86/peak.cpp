#include "arch/x86/peak.hpp"

#include <limits>

#include "arch/x86/probe_cpu.hpp"
#include "arch/x86/uarch/uarch_properties.hpp"
#include "machine/peak.hpp"

namespace wafertop {
namespace {

constexpr uint64_t PEAK_MAX = std::numeric_limits<int64_t>::max();

// a × b, or PEAK_MAX when the product would exceed it.
uint64_t saturating_mul(uint64_t a, uint64_t b) {
  if (a != 0 && b > PEAK_MAX / a) return PEAK_MAX;
  return a * b;
}

int64_t vector_factor(const cpu_record& cpu) {
  const feature_flags& f = cpu.features;
  if (f.avx512 && peak_counts_avx512(cpu.uarch.code)) return 16;
  if (f.avx || f.avx2) return 8;
  if (f.sse) return 4;
  return 1;
}

// units × FMA × vector width, the factors every core shares.
uint64_t per_cycle_factor(const cpu_record& cpu, uint64_t units) {
  uint64_t f = units;
  if (cpu.features.fma3 || cpu.features.fma4) f = saturating_mul(f, 2);
  return saturating_mul(f, static_cast<uint64_t>(vector_factor(cpu)));
}

// The floating-point units of one core of that type: efficiency cores of an
// Intel part have their own count (low-power ones are efficiency cores too);
// every AMD core type has the units of the performance cores (the compact
// cores are the full cores' design with less cache).
uint64_t units_of(const cpu_record& cpu, core_type type) {
  const uarch_properties& row = uarch_properties_of(cpu.uarch.code);
  const bool efficiency = type == CORE_EFFICIENCY || type == CORE_LOW_POWER;
  return static_cast<uint64_t>(efficiency && cpu.vendor == VENDOR_INTEL ? row.e_core_fp_units
                                                                        : row.fp_units);
}

std::optional<uint64_t> known_mhz(int64_t mhz) {
  return mhz >= 0 ? std::optional<uint64_t>{static_cast<uint64_t>(mhz)} : std::nullopt;
}

}  // namespace

// On a processor that mixes core types, one unit per type the walk found, each
// with its own units and frequency (also when the processors the process may
// use hold one type only); a type whose maximum is unknown runs at `max_mhz`.
// Otherwise every core of every socket alike. A negative frequency (a hostile
// leaf 0x16) is as unknown as -1.
std::vector<peak_unit> peak_units_of(const cpu_record& cpu, const topology_record& topo,
                                     int64_t max_mhz) {
  std::vector<peak_unit> units;
  for (const core_type_record& t : topo.core_types)
    units.push_back(peak_unit{t.cores, known_mhz(t.max_mhz >= 0 ? t.max_mhz : max_mhz),
                              per_cycle_factor(cpu, units_of(cpu, t.type))});
  if (!units.empty()) return units;
  const uint64_t cores = static_cast<uint64_t>(topo.physical_cores) * topo.sockets;
  units.push_back(
      peak_unit{cores, known_mhz(max_mhz),
                per_cycle_factor(cpu, static_cast<uint64_t>(fp_units_per_core(cpu.uarch.code)))});
  return units;
}

peak_scale peak_scale_of(const cpu_record& cpu, const topology_record& topo) {
  // Knights Landing's cores issue vector work on six cycles of seven.
  if (topo.core_types.empty() && is_knights_landing(cpu.uarch.code)) return {6, 7};
  return {};
}

// cores × hertz × units × FMA × vector width, saturating at the largest value
// the record holds instead of overflowing.
int64_t estimate_peak_flops(const cpu_record& cpu, const topology_record& topo, int64_t max_mhz) {
  core_kind all;
  all.peak_units = peak_units_of(cpu, topo, max_mhz);
  return estimate_peak({all}, peak_scale_of(cpu, topo)).flops.value_or(-1);
}

void fill_peak_estimate(cpu_record& cpu) {
  cpu.peak_flops = estimate_peak_flops(cpu, cpu.topology, max_frequency_of(cpu.frequency));
}

}  // namespace wafertop
