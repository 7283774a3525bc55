#pragma once

#include <cstdint>

// The processor signature of CPUID.1:EAX, split into its raw fields. The
// family and model are never combined with their extended parts: family 0x17
// is EF 8 with F 15, model 0x5E is EM 5 with M 14.
namespace wafertop {

struct cpu_signature {
  uint32_t ef = 0;  // extended family, EAX[27:20]
  uint32_t f = 0;   // family, EAX[11:8]
  uint32_t em = 0;  // extended model, EAX[19:16]
  uint32_t m = 0;   // model, EAX[7:4]
  uint32_t s = 0;   // stepping, EAX[3:0]

  friend constexpr bool operator==(const cpu_signature&, const cpu_signature&) = default;
};

// Bits 15:12 (processor type) and 31:28 (reserved) are not part of it.
constexpr cpu_signature signature_of_leaf1(uint32_t eax) {
  return {(eax >> 20) & 0xFFu, (eax >> 8) & 0xFu, (eax >> 16) & 0xFu, (eax >> 4) & 0xFu,
          eax & 0xFu};
}

}  // namespace wafertop
