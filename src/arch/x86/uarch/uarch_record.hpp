#pragma once

#include <cstdint>
#include <string>

#include "arch/x86/uarch/uarch_codes.hpp"

// One microarchitecture entry of the signature tables.
namespace wafertop {

// The codes of WAFERTOP_UARCH_CODES, numbered from 0 (UA_UNKNOWN) in the order
// of the list.
enum uarch_code : int32_t {
#define WAFERTOP_UARCH_ENUMERATOR(code, ...) code,
  WAFERTOP_UARCH_CODES(WAFERTOP_UARCH_ENUMERATOR)
#undef WAFERTOP_UARCH_ENUMERATOR
};

struct uarch_record {
  uarch_code code = UA_UNKNOWN;
  std::string name = "Unknown";
  int32_t process = -1;  // nanometres; -1 unknown
};

}  // namespace wafertop
