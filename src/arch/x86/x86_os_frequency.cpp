#include "arch/x86/x86_os_frequency.hpp"

#include <limits>
#include <string_view>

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

std::optional<uint32_t> x86_os_max_frequency_khz(const linux_processor& p) {
  const trusted_driver* trusted =
      p.scaling_driver ? find_trusted_driver(*p.scaling_driver) : nullptr;
  if (trusted == nullptr || (trusted->needs_cppc && !p.cppc.present)) return std::nullopt;
  if (!p.max_khz || *p.max_khz == 0 || *p.max_khz > std::numeric_limits<uint32_t>::max())
    return std::nullopt;
  return static_cast<uint32_t>(*p.max_khz);
}

}  // namespace wafertop
