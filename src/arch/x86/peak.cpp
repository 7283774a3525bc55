#include "arch/x86/peak.hpp"

#include <limits>

#include "arch/x86/probe_cpu.hpp"
#include "arch/x86/uarch/uarch_properties.hpp"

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

// The sum over the core types of cores × that type's own maximum × its units.
// A type whose maximum is unknown runs at `max_mhz`; -1 when that is unknown
// too.
int64_t hybrid_peak_flops(const cpu_record& cpu, const topology_record& topo, int64_t max_mhz) {
  uint64_t peak = 0;
  for (const core_type_record& t : topo.core_types) {
    const int64_t mhz = t.max_mhz >= 0 ? t.max_mhz : max_mhz;
    if (mhz < 0) return -1;
    uint64_t part = saturating_mul(t.cores, saturating_mul(static_cast<uint64_t>(mhz), 1000000));
    part = saturating_mul(part, per_cycle_factor(cpu, units_of(cpu, t.type)));
    peak = part > PEAK_MAX - peak ? PEAK_MAX : peak + part;
  }
  return static_cast<int64_t>(peak);
}

}  // namespace

// cores × hertz × units × FMA × vector width; on a processor that mixes core
// types, summed over the types the walk found, each with its own units and
// frequency (also when the processors the process may use hold one type only). A negative frequency
// (a hostile leaf 0x16) is as unknown as -1, and the estimate saturates at the largest value the
// record holds instead of overflowing.
int64_t estimate_peak_flops(const cpu_record& cpu, const topology_record& topo, int64_t max_mhz) {
  if (!topo.core_types.empty()) return hybrid_peak_flops(cpu, topo, max_mhz);
  if (max_mhz < 0) return -1;
  const uint64_t cores = static_cast<uint64_t>(topo.physical_cores) * topo.sockets;
  uint64_t peak = saturating_mul(cores, saturating_mul(static_cast<uint64_t>(max_mhz), 1000000));
  peak = saturating_mul(peak, static_cast<uint64_t>(fp_units_per_core(cpu.uarch.code)));
  if (cpu.features.fma3 || cpu.features.fma4) peak = saturating_mul(peak, 2);
  peak = saturating_mul(peak, static_cast<uint64_t>(vector_factor(cpu)));
  // Six sevenths, truncated: 6q + 6r/7 for peak = 7q + r, exact without
  // forming 6 × peak. A saturated estimate stays saturated.
  if (is_knights_landing(cpu.uarch.code) && peak != PEAK_MAX)
    peak = peak / 7 * 6 + peak % 7 * 6 / 7;
  return static_cast<int64_t>(peak);
}

void fill_peak_estimate(cpu_record& cpu) {
  cpu.peak_flops = estimate_peak_flops(cpu, cpu.topology, max_frequency_of(cpu.frequency));
}

}  // namespace wafertop
