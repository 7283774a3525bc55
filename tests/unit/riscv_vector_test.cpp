/*
 * Checks how the evidence about a RISC-V machine becomes a choice of vector extension, and how
 * that choice becomes a length, a line of text and a list of names. The first table feeds evidence
 * and core rows in together, and asks the evidence alone whether it reports 1.0. The second takes
 * the choice as given and adds rows and a vlenb, so either step can fail without the other.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "arch/riscv64/riscv_cores.hpp"
#include "arch/riscv64/riscv_vector.hpp"

// Which vector a machine has, from what the kernel says and the rows that name
// its cores: the ratified V, T-Head's earlier one, or none.
namespace wafertop {
namespace {

// A v alone means 1.0. T-Head's zeros or a row of 0.7.1 turn the same v into XTheadVector, and a
// known hwprobe without V cancels it unless the zeros are there too.
TEST(RiscvVector, HwprobeThenTheOlderVectorThenTheLetter) {
  const riscv_core_row* c910 = riscv_rows_of_compatible("thead,c910").front();
  const riscv_core_row* x60 = riscv_rows_of_compatible("spacemit,x60").front();
  const struct {
    const char* what;
    riscv_vector_evidence e;  // hwprobe known, its V, XTheadVector bit, a v, T-Head's zeros
    // May hold a null entry, which has to be passed over and not read.
    std::vector<const riscv_core_row*> rows;
    riscv_vector vector;
    bool reports_1_0;  // before any row is consulted
  } cases[] = {
      {"hwprobe's IMA_V", {true, true, false, true, false}, {x60}, RISCV_RVV_1_0, true},
      {"IMA_V wins over a row of 0.7.1",
       {true, true, false, true, true},
       {c910},
       RISCV_RVV_1_0,
       true},
      {"hwprobe without V", {true, false, false, true, false}, {x60}, RISCV_NO_VECTOR, false},
      {"hwprobe's XTheadVector",
       {true, false, true, false, true},
       {nullptr},
       RISCV_XTHEAD_0_7_1,
       false},
      {"hwprobe without V on T-Head's zeros with a v",
       {true, false, false, true, true},
       {nullptr},
       RISCV_XTHEAD_0_7_1,
       false},
      {"a row of 0.7.1 wins over a v",
       {false, false, false, true, false},
       {c910},
       RISCV_XTHEAD_0_7_1,
       true},
      {"T-Head's zeros win over a v",
       {false, false, false, true, true},
       {nullptr},
       RISCV_XTHEAD_0_7_1,
       false},
      {"T-Head's zeros without a v",
       {false, false, false, false, true},
       {nullptr},
       RISCV_NO_VECTOR,
       false},
      {"a v alone", {false, false, false, true, false}, {nullptr}, RISCV_RVV_1_0, true},
      {"a row of RVV 1.0 without a v",
       {false, false, false, false, false},
       {x60},
       RISCV_NO_VECTOR,
       false},
      {"nothing", {}, {}, RISCV_NO_VECTOR, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(riscv_machine_vector(c.e, c.rows), c.vector) << c.what;
    // Takes no rows, so it can differ from the answer above: the c910 case reports 1.0 from its v,
    // yet ends as XTheadVector.
    EXPECT_EQ(riscv_reports_vector_1_0(c.e), c.reports_1_0) << c.what;
  }
}

TEST(RiscvVector, TheLengthAndTheLine) {
  const riscv_core_row* c906 = riscv_rows_of_compatible("thead,c906").front();
  const riscv_core_row* u74 = riscv_rows_of_compatible("sifive,u74-mc").front();
  const struct {
    riscv_vector vector;
    std::vector<const riscv_core_row*> rows;
    // In bytes: 32 gives 32 * 8 = 256 bits, while 3 is dropped and leaves the text without a
    // length.
    std::optional<uint64_t> vlenb;
    const char* text;
    std::optional<uint32_t> bits;
    std::vector<std::string_view> names;
  } cases[] = {
      {RISCV_RVV_1_0, {}, 32, "RVV 1.0 (256-bit)", 256u, {"RVV"}},
      {RISCV_RVV_1_0, {}, 16, "RVV 1.0 (128-bit)", 128u, {"RVV"}},
      {RISCV_RVV_1_0, {}, 8192, "RVV 1.0 (65536-bit)", 65536u, {"RVV"}},
      {RISCV_RVV_1_0, {}, 3, "RVV 1.0", std::nullopt, {"RVV"}},  // no power of two
      {RISCV_RVV_1_0, {c906}, std::nullopt, "RVV 1.0", std::nullopt, {"RVV"}},
      {RISCV_XTHEAD_0_7_1, {u74, c906}, 32, "XTheadVector (128-bit)", 128u, {"XTheadVector"}},
      {RISCV_XTHEAD_0_7_1, {nullptr}, 32, "XTheadVector", std::nullopt, {"XTheadVector"}},
      {RISCV_NO_VECTOR, {c906}, 32, "No", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    // For XTheadVector the rows give the length, not vlenb: with c906 a vlenb of 32 still yields
    // 128 bits, and a null row yields none.
    const riscv_simd simd = riscv_simd_of(c.vector, c.rows, c.vlenb);
    EXPECT_EQ(riscv_simd_text(simd), c.text);
    EXPECT_EQ(simd.vector_bits, c.bits) << c.text;
    EXPECT_EQ(riscv_simd_names(simd), c.names) << c.text;
  }
}

}  // namespace
}  // namespace wafertop
