#include "platform/aarch64_mrs.hpp"

#include <array>
#include <cstddef>
#include <string_view>

// One MRS per register, each with the register's generic encoding, which every
// assembler takes (the names of the newer registers are not known to all).
namespace wafertop {
namespace {

using register_reader = uint64_t (*)();

struct mrs_row {
  arm_register id;
  std::string_view encoding;
  register_reader read;
};

#define WAFERTOP_MRS(id, encoding)                     \
  mrs_row {                                            \
    id, encoding, [] {                                 \
      uint64_t value = 0;                              \
      asm volatile("mrs %0, " encoding : "=r"(value)); \
      return value;                                    \
    }                                                  \
  }

// clang-format off
constexpr std::array<mrs_row, ARM_REGISTER_COUNT> MRS = {{
    WAFERTOP_MRS(ARM_MIDR_EL1,         "S3_0_C0_C0_0"),
    WAFERTOP_MRS(ARM_REVIDR_EL1,       "S3_0_C0_C0_6"),
    WAFERTOP_MRS(ARM_MPIDR_EL1,        "S3_0_C0_C0_5"),
    WAFERTOP_MRS(ARM_ID_AA64PFR0_EL1,  "S3_0_C0_C4_0"),
    WAFERTOP_MRS(ARM_ID_AA64PFR1_EL1,  "S3_0_C0_C4_1"),
    WAFERTOP_MRS(ARM_ID_AA64PFR2_EL1,  "S3_0_C0_C4_2"),
    WAFERTOP_MRS(ARM_ID_AA64ZFR0_EL1,  "S3_0_C0_C4_4"),
    WAFERTOP_MRS(ARM_ID_AA64SMFR0_EL1, "S3_0_C0_C4_5"),
    WAFERTOP_MRS(ARM_ID_AA64ISAR0_EL1, "S3_0_C0_C6_0"),
    WAFERTOP_MRS(ARM_ID_AA64ISAR1_EL1, "S3_0_C0_C6_1"),
    WAFERTOP_MRS(ARM_ID_AA64ISAR2_EL1, "S3_0_C0_C6_2"),
    WAFERTOP_MRS(ARM_ID_AA64ISAR3_EL1, "S3_0_C0_C6_3"),
    WAFERTOP_MRS(ARM_ID_AA64MMFR0_EL1, "S3_0_C0_C7_0"),
    WAFERTOP_MRS(ARM_ID_AA64MMFR1_EL1, "S3_0_C0_C7_1"),
    WAFERTOP_MRS(ARM_ID_AA64MMFR2_EL1, "S3_0_C0_C7_2"),
    WAFERTOP_MRS(ARM_ID_AA64MMFR3_EL1, "S3_0_C0_C7_3"),
    WAFERTOP_MRS(ARM_ID_AA64MMFR4_EL1, "S3_0_C0_C7_4"),
    WAFERTOP_MRS(ARM_ID_AA64DFR0_EL1,  "S3_0_C0_C5_0"),
    WAFERTOP_MRS(ARM_ID_AA64DFR1_EL1,  "S3_0_C0_C5_1"),
    WAFERTOP_MRS(ARM_CTR_EL0,          "S3_3_C0_C0_1"),
    WAFERTOP_MRS(ARM_DCZID_EL0,        "S3_3_C0_C0_7"),
}};
// clang-format on

#undef WAFERTOP_MRS

// Each instruction reads the register the table of registers names, with the
// encoding it gives.
constexpr bool mrs_rows_match_registers() {
  for (std::size_t i = 0; i < MRS.size(); ++i)
    if (MRS[i].id != ARM_REGISTERS[i].id || MRS[i].encoding != ARM_REGISTERS[i].encoding)
      return false;
  return true;
}
static_assert(mrs_rows_match_registers(), "row i reads register i with its encoding");

}  // namespace

uint64_t execute_mrs(arm_register r) {
  return r < MRS.size() ? MRS[r].read() : 0;
}

}  // namespace wafertop
