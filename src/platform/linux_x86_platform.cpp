#include <memory>

#include "platform/linux_platform.hpp"
#include "platform/x86_cpuid.hpp"

// The hardware platform on x86-64 Linux: the cpuid instruction beside what
// every Linux machine has.
namespace wafertop {
namespace {

class linux_x86_platform final : public linux_platform {
 public:
  cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) override {
    return execute_cpuid(leaf, subleaf);
  }
};

}  // namespace

std::unique_ptr<platform> make_host_platform() {
  return std::make_unique<linux_x86_platform>();
}

}  // namespace wafertop
