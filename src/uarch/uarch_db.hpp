#pragma once

#include <cstdint>

#include "probe/cpu_record.hpp"

namespace wafertop {

// Executes leaf 1 and looks its signature up in the vendor's table.
uarch_record identify_uarch(const cpu_record& cpu);

// The entry of the first matching row of the vendor's table (Intel for
// VENDOR_INTEL, AMD for every other vendor), or the unknown entry after an
// internal error. The fields are the raw signature fields of CPUID.1:EAX.
uarch_record find_uarch(const cpu_record& cpu, uint32_t ef, uint32_t f, uint32_t em, uint32_t m,
                        uint32_t s);
uarch_record find_uarch_intel(uint32_t ef, uint32_t f, uint32_t em, uint32_t m, uint32_t s);
uarch_record find_uarch_amd(uint32_t ef, uint32_t f, uint32_t em, uint32_t m, uint32_t s);

}  // namespace wafertop
