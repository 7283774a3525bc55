#pragma once

#include <cstdint>

namespace wafertop {

// The maker whose logo the report draws beside the fields. Each family has a
// long logo of blocks and a short one of characters (Intel two letterings, the
// older emblem and the newer word); `empty` draws nothing. The report picks the
// size by the terminal's width and the options.
enum class logo_family : uint8_t {
  empty,
  intel,
  amd,
  arm,
  apple,
  samsung,
  mediatek,
  qualcomm,
  nvidia,
  riscv,
};

}  // namespace wafertop
