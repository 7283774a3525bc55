#pragma once

#include <cstdint>
#include <optional>

// What prctl's PR_SVE_GET_VL and PR_SME_GET_VL answer on AArch64 Linux.
namespace wafertop {

inline constexpr int PRCTL_SVE_GET_VL = 51;
inline constexpr int PRCTL_SME_GET_VL = 64;

// The vector length in bytes: the low 16 bits of the answer (the bits above are
// flags such as PR_SVE_VL_INHERIT); nothing for -1 (EINVAL: no SVE, no SME) or
// any other answer that is no length.
constexpr std::optional<uint32_t> vector_length_bytes(long prctl_answer) {
  if (prctl_answer <= 0) return std::nullopt;
  const auto bytes = static_cast<uint32_t>(static_cast<unsigned long>(prctl_answer) & 0xFFFFu);
  if (bytes == 0) return std::nullopt;
  return bytes;
}

}  // namespace wafertop
