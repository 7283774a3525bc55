#include "arch/x86/max_frequency.hpp"

#include <algorithm>
#include <cstddef>

#include "cli/diagnostics.hpp"
#include "machine/value_ranges.hpp"
#include "platform/platform.hpp"
#include "probe/binding.hpp"

namespace wafertop {
namespace {

constexpr uint32_t KHZ_PER_MHZ = 1000;
// The file the operating system's maximum comes from, for any processor.
constexpr const char* CPUFREQ_MAX_PATH = "/sys/devices/system/cpu/cpu*/cpufreq/cpuinfo_max_freq";

// The operating system's maximum in whole MHz (truncated); -1 for none or a
// value that is no clock.
int32_t os_mhz(const processor_clock& c) {
  if (!c.os_max_khz) return -1;
  if (!FREQUENCY_KHZ.holds(*c.os_max_khz)) {
    warn_ignored_value(CPUFREQ_MAX_PATH, *c.os_max_khz, FREQUENCY_KHZ);
    return -1;
  }
  return static_cast<int32_t>(*c.os_max_khz / KHZ_PER_MHZ);
}

// A measured clock that can be shown; -1 for none.
int32_t measured_mhz(const std::optional<uint32_t>& mhz) {
  if (!mhz) return -1;
  if (!FREQUENCY_MHZ.holds(*mhz)) {
    warn_ignored_value("measured frequency", *mhz, FREQUENCY_MHZ);
    return -1;
  }
  return static_cast<int32_t>(*mhz);
}

// Binds to processor i and measures its clock there; -1 when i has no clock
// record, the binding is refused or nothing could be measured.
int32_t measure_on(int32_t i, frequency_record& freq) {
  const auto at = static_cast<std::size_t>(i);
  if (i < 0 || at >= freq.clocks.size() || !bind_to_processor(i)) return -1;
  const std::optional<uint32_t> mhz = current_platform().measure_frequency_mhz(i);
  freq.clocks[at].measured_mhz = mhz;
  return measured_mhz(mhz);
}

// The clocks the walk read, or the operating system's answers read here for
// processors no walk visited, when leaf 0x16 gave nothing.
void collect_clocks(const topology_record& topo, frequency_record& freq) {
  const auto n = static_cast<std::size_t>(std::max(topo.logical_total, 0));
  if (topo.processors.size() == n) {
    const bool any = std::any_of(topo.processors.begin(), topo.processors.end(),
                                 [](const processor_record& p) { return p.clock.os_asked; });
    if (!any) return;
    freq.clocks.reserve(n);
    for (const processor_record& p : topo.processors)
      freq.clocks.push_back(p.clock);
    return;
  }
  if (freq.max_mhz > 0) return;
  freq.clocks.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    freq.clocks.push_back(read_os_clock(static_cast<int32_t>(i)));
}

void warn_if_os_silent(const frequency_record& freq) {
  bool asked = false;
  for (const processor_clock& c : freq.clocks) {
    if (c.os_max_khz) return;
    asked = asked || c.os_asked;
  }
  if (asked) report_warning("Can't read max frequency from the operating system");
}

// Cores all alike: the highest of the processors' operating-system maxima,
// else a measurement on the first processor.
void settle_uniform(const probe_options& options, frequency_record& freq) {
  if (freq.max_mhz > 0) {
    freq.max_source = FREQUENCY_CPUID;
    return;
  }
  for (const processor_clock& c : freq.clocks)
    freq.max_mhz = std::max(freq.max_mhz, os_mhz(c));
  if (freq.max_mhz > 0) {
    freq.max_source = FREQUENCY_OS;
    return;
  }
  if (!options.measure_frequency || freq.clocks.empty()) return;
  freq.max_mhz = measure_on(0, freq);
  if (freq.max_mhz > 0) freq.max_source = FREQUENCY_MEASURED;
}

// The first processor of core type `type`.
std::size_t first_of_type(const std::vector<processor_record>& processors, core_type type) {
  const auto it = std::find_if(processors.begin(), processors.end(),
                               [type](const processor_record& p) { return p.core == type; });
  return static_cast<std::size_t>(it - processors.begin());
}

// Processors that mix core types: each type without a maximum is measured on
// its first processor, one type after another; the processor's maximum is the
// highest type's, from that type's source.
void settle_core_types(const probe_options& options, topology_record& topo,
                       frequency_record& freq) {
  if (options.measure_frequency && !freq.clocks.empty()) {
    for (core_type_record& t : topo.core_types) {
      if (t.max_mhz > 0) continue;
      const std::size_t i = first_of_type(topo.processors, t.type);
      if (i >= topo.processors.size()) continue;
      t.max_mhz = measure_on(static_cast<int32_t>(i), freq);
      if (t.max_mhz > 0) t.max_source = FREQUENCY_MEASURED;
    }
  }
  // With one type the starting processor's leaf 0x16 maximum stands.
  if (topo.core_types.size() == 1 && freq.max_mhz > 0) {
    freq.max_source = FREQUENCY_CPUID;
    return;
  }
  freq.max_mhz = -1;
  for (const core_type_record& t : topo.core_types) {
    if (t.max_mhz <= freq.max_mhz) continue;
    freq.max_mhz = t.max_mhz;
    freq.max_source = t.max_source;
  }
}

}  // namespace

processor_clock read_os_clock(int32_t i) {
  processor_clock c;
  c.os_asked = true;
  c.os_max_khz = current_platform().os_max_frequency_khz(i);
  return c;
}

void read_processor_clock(int32_t i, int32_t leaf_mhz, processor_record& p) {
  if (leaf_mhz > 0) {
    p.max_mhz = leaf_mhz;
    p.max_source = FREQUENCY_CPUID;
    return;
  }
  p.clock = read_os_clock(i);
  p.max_mhz = os_mhz(p.clock);
  p.max_source = p.max_mhz > 0 ? FREQUENCY_OS : FREQUENCY_NONE;
}

void settle_max_frequency(const probe_options& options, topology_record& topo,
                          frequency_record& freq) {
  collect_clocks(topo, freq);
  warn_if_os_silent(freq);
  if (topo.core_types.empty()) {
    settle_uniform(options, freq);
  } else {
    settle_core_types(options, topo, freq);
  }
}

std::optional<uint32_t> os_max_khz_for_dump(const frequency_record& freq, int32_t i) {
  const auto at = static_cast<std::size_t>(i);
  if (i >= 0 && at < freq.clocks.size() && freq.clocks[at].os_asked)
    return freq.clocks[at].os_max_khz;
  return current_platform().os_max_frequency_khz(i);
}

}  // namespace wafertop
