#pragma once

#include <cstdint>
#include <string_view>

// The rows of the 64-bit RISC-V tables (riscv_tables.hpp).
namespace wafertop {

// An id cell that matches every value: no id is known, or the core has the
// same name for every mimpid. A kernel's all-ones value is never matched: it
// means unknown and is dropped before any lookup.
inline constexpr uint64_t ANY_ID = ~uint64_t{0};

// A core's vector unit.
enum riscv_vector : uint8_t {
  RISCV_NO_VECTOR = 0,
  RISCV_RVV_1_0,         // the ratified V extension
  RISCV_XTHEAD_0_7_1,    // T-Head's earlier vector, RVV 0.7.1 (XTheadVector)
  RISCV_VECTOR_UNKNOWN,  // nothing published
};

struct riscv_maker_row {
  uint64_t mvendorid;
  std::string_view name;  // "SiFive"
};

struct riscv_core_row {
  uint64_t mvendorid;
  uint64_t marchid;              // ANY_ID: not known
  uint64_t mimpid;               // ANY_ID: every mimpid
  bool confirmed;                // the triple names the core
  std::string_view compatibles;  // its cpu nodes' compatibles, blank-separated ("" none)
  std::string_view name;         // "SiFive U74": the maker and the core
  std::string_view seen_in;      // the chip of the capture: "JH7110" ("" none)
  riscv_vector vector;
  int32_t vlen_bits;       // -1 unknown
  int32_t flop_per_cycle;  // single-precision FLOP per cycle per core; -1 unknown
  bool flop_estimated;     // inferred rather than published
};

struct riscv_chip_row {
  std::string_view compatible;  // the SoC entry: "starfive,jh7110"
  std::string_view name;        // "StarFive JH7110"
  int32_t process_nm;           // -1 unknown
  bool process_certain;         // false where only one source gives it, or it is inferred
  std::string_view core;        // the name of its application cores' row: "SiFive U74"
};

}  // namespace wafertop
