/*
 * Obtains a processor's maximum frequency from Linux, accepting it only under a listed scaling
 * driver and, for acpi-cpufreq, only with ACPI CPPC present. One path probes step by step and
 * stops at the first condition that fails; the other judges a record that is already filled. Both
 * finish in the same check, so they apply the same rules.
 */
#include "arch/x86/x86_os_frequency.hpp"

#include <limits>
#include <string_view>
#include <utility>

#include "linux/linux_probe.hpp"

namespace wafertop {
namespace {

struct trusted_driver {
  std::string_view name;
  bool needs_cppc;  // its top state is the boost maximum only with ACPI CPPC
};

// clang-format off
constexpr trusted_driver TRUSTED_DRIVERS[] = {
    // driver           needs CPPC
    {"intel_pstate",    false},
    {"intel_cpufreq",   false},
    {"amd-pstate",      false},
    {"amd-pstate-epp",  false},
    {"acpi-cpufreq",    true},
};
// clang-format on

const trusted_driver* find_trusted_driver(std::string_view name) {
  for (const trusted_driver& d : TRUSTED_DRIVERS)
    if (d.name == name) return &d;
  return nullptr;
}

}  // namespace

linux_request x86_cpufreq_request(int32_t i) {
  return linux_request{.max_frequency = true, .scaling_driver = true, .cppc = true, .only = i};
}

std::optional<uint32_t> read_x86_os_max_frequency_khz(platform& machine, int32_t i) {
  const auto one = [&machine, i](linux_request request) -> std::optional<linux_processor> {
    request.only = i;
    linux_system sys = probe_linux_system(request, machine);
    if (sys.processors.empty()) return std::nullopt;
    return std::move(sys.processors.front());
  };
  // The driver comes first, so an unlisted one ends the work before CPPC or the frequency is
  // probed.
  std::optional<linux_processor> p = one(linux_request{.scaling_driver = true});
  if (!p || !p->scaling_driver) return std::nullopt;
  const trusted_driver* trusted = find_trusted_driver(*p->scaling_driver);
  if (trusted == nullptr) return std::nullopt;
  if (trusted->needs_cppc) {
    const std::optional<linux_processor> cppc = one(linux_request{.cppc = true});
    if (!cppc || !cppc->cppc.present) return std::nullopt;
    // The final check looks at p alone, which was filled by the driver probe; without this copy it
    // would refuse acpi-cpufreq.
    p->cppc = cppc->cppc;
  }
  const std::optional<linux_processor> max = one(linux_request{.max_frequency = true});
  if (!max) return std::nullopt;
  p->max_khz = max->max_khz;
  return x86_os_max_frequency_khz(*p);
}

std::optional<uint32_t> x86_os_max_frequency_khz(const linux_processor& p) {
  const trusted_driver* trusted =
      p.scaling_driver ? find_trusted_driver(*p.scaling_driver) : nullptr;
  if (trusted == nullptr || (trusted->needs_cppc && !p.cppc.present)) return std::nullopt;
  // Zero counts as unknown, and a value above 4294967295 is refused because the cast below would
  // keep only its low 32 bits.
  if (!p.max_khz || *p.max_khz == 0 || *p.max_khz > std::numeric_limits<uint32_t>::max())
    return std::nullopt;
  return static_cast<uint32_t>(*p.max_khz);
}

}  // namespace wafertop
