#include <sys/prctl.h>

#include <memory>

#include "linux/linux_platform.hpp"
#include "platform/aarch64_auxv.hpp"
#include "platform/aarch64_mrs.hpp"
#include "platform/arm_vector_length.hpp"
#include "platform/smbios.hpp"

// The hardware platform on AArch64 Linux: MRS of the identification registers
// where the kernel emulates them, the auxiliary vector's hwcaps, prctl's vector
// lengths and the firmware's SMBIOS table, beside what every Linux machine has.
namespace wafertop {
namespace {

constexpr std::string_view SMBIOS_TABLE = "/sys/firmware/dmi/tables/DMI";

class linux_aarch64_platform final : public linux_platform {
 public:
  linux_aarch64_platform()
      : hwcaps_{auxiliary_vector_entry(AUXV_HWCAP), auxiliary_vector_entry(AUXV_HWCAP2)} {}

  // There is no CPUID here: every leaf answers zeros.
  cpuid_regs cpuid(uint32_t /*leaf*/, uint32_t /*subleaf*/) override { return {}; }

  machine_architecture architecture() override { return machine_architecture::aarch64; }

  // MIDR_EL1 (and REVIDR_EL1) are those of the processor the thread runs on:
  // the caller has bound it.
  std::optional<uint64_t> read_arm_register(arm_register r) override {
    if ((hwcaps_.hwcap & HWCAP_CPUID) == 0 || r >= ARM_REGISTER_COUNT) return std::nullopt;
    return execute_mrs(r);
  }

  std::optional<arm_hwcaps> hwcaps() override { return hwcaps_; }

  std::optional<uint32_t> sve_vector_length() override {
    return vector_length_bytes(prctl(PRCTL_SVE_GET_VL, 0, 0, 0, 0));
  }

  std::optional<uint32_t> sme_vector_length() override {
    return vector_length_bytes(prctl(PRCTL_SME_GET_VL, 0, 0, 0, 0));
  }

  std::optional<std::string> smbios_processor_version() override {
    const std::optional<std::string> table = read_system_file(SMBIOS_TABLE);
    if (!table) return std::nullopt;
    return wafertop::smbios_processor_version(*table);
  }

 private:
  arm_hwcaps hwcaps_;
};

}  // namespace

std::unique_ptr<platform> make_host_platform() {
  return std::make_unique<linux_aarch64_platform>();
}

}  // namespace wafertop
