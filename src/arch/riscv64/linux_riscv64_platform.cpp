#include <sys/auxv.h>

#include <memory>
#include <mutex>

#include "linux/linux_platform.hpp"
#include "platform/riscv64_hwprobe.hpp"
#include "platform/riscv64_vlenb.hpp"

// The hardware platform on 64-bit RISC-V Linux. A user program cannot read the
// identity registers (mvendorid, marchid and mimpid are machine-mode CSRs: a
// read faults), so the kernel answers: riscv_hwprobe per processor, AT_HWCAP,
// and the one user-mode CSR that says something, vlenb; beside what every
// Linux machine has.
namespace wafertop {
namespace {

class linux_riscv64_platform final : public linux_platform {
 public:
  linux_riscv64_platform() : hwcap_(getauxval(AT_HWCAP)) {}

  // There is no CPUID here: every leaf answers zeros.
  cpuid_regs cpuid(uint32_t /*leaf*/, uint32_t /*subleaf*/) override { return {}; }

  machine_architecture architecture() override { return machine_architecture::riscv64; }

  std::optional<riscv_hwprobe_values> riscv_hwprobe(int32_t i) override {
    const std::optional<std::size_t> cpu = system_cpu_id(i);
    if (!cpu) return std::nullopt;
    return ask_riscv_hwprobe(*cpu);
  }

  std::optional<uint64_t> riscv_hwcap() override { return hwcap_; }

  std::optional<uint64_t> riscv_vlenb() override {
    std::call_once(vlenb_read_, [this] { vlenb_ = read_vlenb_catching_sigill(); });
    return vlenb_;
  }

 private:
  uint64_t hwcap_;
  std::once_flag vlenb_read_;
  std::optional<uint64_t> vlenb_;
};

}  // namespace

std::unique_ptr<platform> make_host_platform() {
  return std::make_unique<linux_riscv64_platform>();
}

}  // namespace wafertop
