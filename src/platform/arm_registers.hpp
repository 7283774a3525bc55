#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The AArch64 registers the program reads with MRS: the identification
// registers the kernel emulates for user space where HWCAP_CPUID is set, and
// the two EL0 cache registers. The order is the order of a dump's register rows.
namespace wafertop {

enum arm_register : uint8_t {
  ARM_MIDR_EL1 = 0,
  ARM_REVIDR_EL1,
  ARM_MPIDR_EL1,
  ARM_ID_AA64PFR0_EL1,
  ARM_ID_AA64PFR1_EL1,
  ARM_ID_AA64PFR2_EL1,
  ARM_ID_AA64ZFR0_EL1,
  ARM_ID_AA64SMFR0_EL1,
  ARM_ID_AA64ISAR0_EL1,
  ARM_ID_AA64ISAR1_EL1,
  ARM_ID_AA64ISAR2_EL1,
  ARM_ID_AA64ISAR3_EL1,
  ARM_ID_AA64MMFR0_EL1,
  ARM_ID_AA64MMFR1_EL1,
  ARM_ID_AA64MMFR2_EL1,
  ARM_ID_AA64MMFR3_EL1,
  ARM_ID_AA64MMFR4_EL1,
  ARM_ID_AA64DFR0_EL1,
  ARM_ID_AA64DFR1_EL1,
  ARM_CTR_EL0,
  ARM_DCZID_EL0,
};
inline constexpr std::size_t ARM_REGISTER_COUNT = 21;

struct arm_register_row {
  arm_register id;
  std::string_view name;      // as a dump writes it
  std::string_view encoding;  // the generic S<op0>_<op1>_C<n>_C<m>_<op2> name every assembler takes
};

// clang-format off
inline constexpr std::array<arm_register_row, ARM_REGISTER_COUNT> ARM_REGISTERS = {{
    // id                     name                 encoding
    {ARM_MIDR_EL1,         "MIDR_EL1",         "S3_0_C0_C0_0"},
    {ARM_REVIDR_EL1,       "REVIDR_EL1",       "S3_0_C0_C0_6"},
    {ARM_MPIDR_EL1,        "MPIDR_EL1",        "S3_0_C0_C0_5"},
    {ARM_ID_AA64PFR0_EL1,  "ID_AA64PFR0_EL1",  "S3_0_C0_C4_0"},
    {ARM_ID_AA64PFR1_EL1,  "ID_AA64PFR1_EL1",  "S3_0_C0_C4_1"},
    {ARM_ID_AA64PFR2_EL1,  "ID_AA64PFR2_EL1",  "S3_0_C0_C4_2"},
    {ARM_ID_AA64ZFR0_EL1,  "ID_AA64ZFR0_EL1",  "S3_0_C0_C4_4"},
    {ARM_ID_AA64SMFR0_EL1, "ID_AA64SMFR0_EL1", "S3_0_C0_C4_5"},
    {ARM_ID_AA64ISAR0_EL1, "ID_AA64ISAR0_EL1", "S3_0_C0_C6_0"},
    {ARM_ID_AA64ISAR1_EL1, "ID_AA64ISAR1_EL1", "S3_0_C0_C6_1"},
    {ARM_ID_AA64ISAR2_EL1, "ID_AA64ISAR2_EL1", "S3_0_C0_C6_2"},
    {ARM_ID_AA64ISAR3_EL1, "ID_AA64ISAR3_EL1", "S3_0_C0_C6_3"},
    {ARM_ID_AA64MMFR0_EL1, "ID_AA64MMFR0_EL1", "S3_0_C0_C7_0"},
    {ARM_ID_AA64MMFR1_EL1, "ID_AA64MMFR1_EL1", "S3_0_C0_C7_1"},
    {ARM_ID_AA64MMFR2_EL1, "ID_AA64MMFR2_EL1", "S3_0_C0_C7_2"},
    {ARM_ID_AA64MMFR3_EL1, "ID_AA64MMFR3_EL1", "S3_0_C0_C7_3"},
    {ARM_ID_AA64MMFR4_EL1, "ID_AA64MMFR4_EL1", "S3_0_C0_C7_4"},
    {ARM_ID_AA64DFR0_EL1,  "ID_AA64DFR0_EL1",  "S3_0_C0_C5_0"},
    {ARM_ID_AA64DFR1_EL1,  "ID_AA64DFR1_EL1",  "S3_0_C0_C5_1"},
    {ARM_CTR_EL0,          "CTR_EL0",          "S3_3_C0_C0_1"},
    {ARM_DCZID_EL0,        "DCZID_EL0",        "S3_3_C0_C0_7"},
}};
// clang-format on

constexpr bool arm_registers_in_order() {
  for (std::size_t i = 0; i < ARM_REGISTERS.size(); ++i)
    if (ARM_REGISTERS[i].id != i) return false;
  return true;
}
static_assert(arm_registers_in_order(), "row i is the register of value i");

// The register a dump's row names; nothing for any other name.
constexpr std::optional<arm_register> arm_register_named(std::string_view name) {
  for (const arm_register_row& row : ARM_REGISTERS)
    if (row.name == name) return row.id;
  return std::nullopt;
}

// AT_HWCAP and AT_HWCAP2 of the auxiliary vector: what every processor of the
// system has in common.
struct arm_hwcaps {
  uint64_t hwcap = 0;
  uint64_t hwcap2 = 0;
  friend bool operator==(const arm_hwcaps&, const arm_hwcaps&) = default;
};

// The bits the program reads (the kernel's uapi hwcap.h).
inline constexpr uint64_t HWCAP_ASIMD = uint64_t{1} << 1;
inline constexpr uint64_t HWCAP_CPUID = uint64_t{1} << 11;
inline constexpr uint64_t HWCAP_SVE = uint64_t{1} << 22;
inline constexpr uint64_t HWCAP2_SVE2 = uint64_t{1} << 1;
inline constexpr uint64_t HWCAP2_SME = uint64_t{1} << 23;
inline constexpr uint64_t HWCAP2_SME2 = uint64_t{1} << 37;

}  // namespace wafertop
