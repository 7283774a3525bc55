#include <memory>

#include "arch/x86/x86_os_frequency.hpp"
#include "linux/linux_platform.hpp"
#include "linux/linux_probe.hpp"
#include "platform/x86_cpuid.hpp"

// The hardware platform on x86-64 Linux: the cpuid instruction, and the
// cpufreq maximum x86 trusts, beside what every Linux machine has.
namespace wafertop {
namespace {

class linux_x86_platform final : public linux_platform {
 public:
  cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) override {
    return execute_cpuid(leaf, subleaf);
  }

  // Reads files only: the process is not moved.
  std::optional<uint32_t> os_max_frequency_khz(int32_t i) override {
    return read_x86_os_max_frequency_khz(*this, i);
  }
};

}  // namespace

std::unique_ptr<platform> make_host_platform() {
  return std::make_unique<linux_x86_platform>();
}

}  // namespace wafertop
