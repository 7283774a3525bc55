#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arch/riscv64/riscv_isa.hpp"
#include "arch/riscv64/riscv_processor.hpp"
#include "arch/riscv64/riscv_rows.hpp"

// The vector unit of a 64-bit RISC-V machine: the ratified V (RVV 1.0), T-Head's
// earlier vector (RVV 0.7.1, XTheadVector), or none. The vendor kernels of the
// SG2042 and the TH1520 print "v" in the isa line for that older vector, and
// it has no vlenb: reading it there would fault.
namespace wafertop {

// What the kernel says about vectors, before any core is named.
struct riscv_vector_evidence {
  bool hwprobe_known = false;     // every processor answered IMA_EXT_0
  bool hwprobe_v = false;         // ... with IMA_V (RVV 1.0) on every one
  bool xthead_bit = false;        // a processor's VENDOR_EXT_THEAD_0 has XTheadVector
  bool v_letter = false;          // the extensions' or AT_HWCAP's "v", whichever vector it is
  bool thead_legacy_ids = false;  // a processor with T-Head's mvendorid, marchid 0 and mimpid 0
};

riscv_vector_evidence riscv_vector_evidence_of(std::span<const riscv_processor> processors,
                                               const riscv_common_isa& isa,
                                               std::optional<uint64_t> hwcap);

// Whether the kernel reports RVV 1.0 where no core row is consulted:
// riscv_hwprobe's IMA_V, else a "v" that is not on T-Head's earlier cores (the
// kernel's T-Head errata take marchid and mimpid 0 for them). This tells a
// thead,c920 of the SG2044 (RVV 1.0) from one of the SG2042.
bool riscv_reports_vector_1_0(const riscv_vector_evidence& e);

// The machine's vector, its kinds of core named by `rows` (nullptr for a kind
// not named): RVV 1.0 where riscv_hwprobe reports IMA_V; else XTheadVector for
// VENDOR_EXT_THEAD_0's bit, a row of RVV 0.7.1, or a "v" on T-Head's earlier
// cores; else RVV 1.0 for a "v" where riscv_hwprobe does not answer; else none.
// vlenb is read only where this is RVV 1.0.
riscv_vector riscv_machine_vector(const riscv_vector_evidence& e,
                                  std::span<const riscv_core_row* const> rows);

struct riscv_simd {
  riscv_vector vector = RISCV_NO_VECTOR;
  std::optional<uint32_t> vector_bits;  // VLEN
};

// The vector and its length: for RVV 1.0, 8 x vlenb where vlenb is usable; for
// XTheadVector, that of the first row of it (largest kind first) that gives one.
riscv_simd riscv_simd_of(riscv_vector vector, std::span<const riscv_core_row* const> rows,
                         std::optional<uint64_t> vlenb);

// The SIMD line: "RVV 1.0 (256-bit)", "RVV 1.0", "XTheadVector (128-bit)",
// "XTheadVector" or "No".
std::string riscv_simd_text(const riscv_simd& simd);

// JSON's "simd": ["RVV"], ["XTheadVector"] or none.
std::vector<std::string_view> riscv_simd_names(const riscv_simd& simd);

}  // namespace wafertop
