#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/arm_registers.hpp"
#include "platform/arm_vector_length.hpp"
#include "platform/platform.hpp"

// The register access of the machine the tests run on: AArch64's (on the
// hardware, or under qemu-aarch64 in the aarch64 preset), or none of it on x86-64.
namespace wafertop {
namespace {

uint64_t field(uint64_t value, unsigned low, unsigned bits) {
  return (value >> low) & ((uint64_t{1} << bits) - 1);
}

TEST(HostRegisters, Aarch64ReadsWhereTheKernelEmulatesThem) {
  const auto host = make_host_platform();
  if (host->architecture() != machine_architecture::aarch64)
    GTEST_SKIP() << "this build is not for AArch64";
  EXPECT_EQ(host->cpuid(0, 0), cpuid_regs{});
  const std::optional<arm_hwcaps> caps = host->hwcaps();
  ASSERT_TRUE(caps);
  const bool readable = (caps->hwcap & HWCAP_CPUID) != 0;
  for (const arm_register_row& row : ARM_REGISTERS)
    EXPECT_EQ(host->read_arm_register(row.id).has_value(), readable) << row.name;
  if (!readable) return;

  // On every processor: MIDR_EL1's architecture field says "by the ID
  // registers" (0xF) and its upper half is RES0; MPIDR_EL1 and CTR_EL0 have
  // their RES1 bit 31.
  for (int32_t i = 0; i < host->logical_processor_count(); ++i) {
    ASSERT_TRUE(host->bind_to_processor(i)) << i;
    const uint64_t midr = host->read_arm_register(ARM_MIDR_EL1).value_or(0);
    EXPECT_EQ(field(midr, 16, 4), 0xFu) << std::hex << midr;
    EXPECT_EQ(field(midr, 32, 32), 0u) << std::hex << midr;
  }
  EXPECT_EQ(field(host->read_arm_register(ARM_MPIDR_EL1).value_or(0), 31, 1), 1u);
  EXPECT_EQ(field(host->read_arm_register(ARM_CTR_EL0).value_or(0), 31, 1), 1u);
  EXPECT_EQ(host->read_arm_register(static_cast<arm_register>(ARM_REGISTER_COUNT)), std::nullopt);
}

TEST(HostRegisters, Aarch64VectorLengthsWhereTheHwcapsSayThereAreUnits) {
  const auto host = make_host_platform();
  if (host->architecture() != machine_architecture::aarch64)
    GTEST_SKIP() << "this build is not for AArch64";
  const arm_hwcaps caps = host->hwcaps().value_or(arm_hwcaps{});
  const struct {
    const char* unit;
    bool present;
    std::optional<uint32_t> bytes;
  } units[] = {
      {"SVE", (caps.hwcap & HWCAP_SVE) != 0, host->sve_vector_length()},
      {"SME", (caps.hwcap2 & HWCAP2_SME) != 0, host->sme_vector_length()},
  };
  for (const auto& u : units) {
    EXPECT_EQ(u.bytes.has_value(), u.present) << u.unit;
    if (!u.bytes) continue;
    // 128 to 2048 bits, a power of two for SME and a multiple of 128 bits for SVE.
    EXPECT_GE(*u.bytes, 16u) << u.unit;
    EXPECT_LE(*u.bytes, 256u) << u.unit;
    EXPECT_EQ(*u.bytes % 16, 0u) << u.unit;
  }
}

TEST(HostRegisters, X86HasNoneOfAarch64s) {
  const auto host = make_host_platform();
  if (host->architecture() != machine_architecture::x86_64)
    GTEST_SKIP() << "this build is not for x86-64";
  for (const arm_register_row& row : ARM_REGISTERS)
    EXPECT_EQ(host->read_arm_register(row.id), std::nullopt) << row.name;
  EXPECT_EQ(host->hwcaps(), std::nullopt);
  EXPECT_EQ(host->sve_vector_length(), std::nullopt);
  EXPECT_EQ(host->sme_vector_length(), std::nullopt);
  EXPECT_EQ(host->smbios_processor_version(), std::nullopt);
}

TEST(VectorLength, LowSixteenBitsOfWhatPrctlAnswers) {
  const struct {
    long answer;
    std::optional<uint32_t> bytes;
  } cases[] = {
      {-1, std::nullopt},                     // EINVAL: no such unit
      {-22, std::nullopt},                    // no length either
      {0, std::nullopt},                      //
      {16, 16u},                              // Neoverse-V2, Armv9 phone cores
      {64, 64u},                              // A64FX
      {(1L << 17) | 32, 32u},                 // PR_SVE_VL_INHERIT set
      {(1L << 18) | (1L << 17) | 256, 256u},  // both flags, 2048 bits
      {1L << 17, std::nullopt},               // a flag and no length
  };
  for (const auto& c : cases)
    EXPECT_EQ(vector_length_bytes(c.answer), c.bytes) << c.answer;
}

}  // namespace
}  // namespace wafertop
