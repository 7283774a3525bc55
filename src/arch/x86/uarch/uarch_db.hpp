#pragma once

#include <cstdint>

#include "arch/x86/uarch/cpu_signature.hpp"
#include "arch/x86/uarch/uarch_record.hpp"

namespace wafertop {

// Which signature table a processor is looked up in: Intel's for Intel
// processors, AMD's for every other vendor.
enum signature_table : uint32_t {
  SIGNATURE_TABLE_INTEL = 0,
  SIGNATURE_TABLE_AMD = 1,
};

// The entry of the first matching row of the table, or the unknown entry after
// an internal error.
uarch_record find_uarch(signature_table table, const cpu_signature& sig);

// The entry for the signature in CPUID.1:EAX.
uarch_record identify_uarch(signature_table table, uint32_t leaf1_eax);

}  // namespace wafertop
