/*
 * Checks the invariants of the core, chip and maker tables and the lookups over them, then the
 * limits put on raw values. The table tests walk the rows themselves, so a new row is covered
 * without a change here. Chips refer to cores by name and cores to makers by mvendorid, so
 * renaming a core or dropping a maker shows up as a failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "arch/riscv64/riscv_cores.hpp"
#include "arch/riscv64/riscv_values.hpp"

namespace wafertop {
namespace {

std::string describe(const riscv_core_row& row) {
  // Three ids of at most 18 characters, each with a blank after it, and the final NUL make 58, so
  // 80 holds the longest key.
  char key[80];
  std::snprintf(
      key, sizeof key, "0x%llX 0x%llX 0x%llX ", static_cast<unsigned long long>(row.mvendorid),
      static_cast<unsigned long long>(row.marchid), static_cast<unsigned long long>(row.mimpid));
  return key + std::string(row.name);
}

bool well_formed_compatible(std::string_view c) {
  const std::size_t comma = c.find(',');
  // Both sides of the comma need text: "sifive,u74" passes, ",u74" and "sifive," do not. Blanks
  // are refused because they separate the entries of a row's compatibles.
  return comma != std::string_view::npos && comma > 0 && comma + 1 < c.size() &&
         c.find_first_of(" \t") == std::string_view::npos;
}

TEST(RiscvCoreTable, RowsAreKeyedAndEveryMakerIsNamed) {
  std::set<std::tuple<uint64_t, uint64_t, uint64_t, std::string_view>> keys;
  for (const riscv_core_row& row : riscv_core_rows()) {
    SCOPED_TRACE(describe(row));
    // The compatibles are part of the key because the ids alone may repeat: three T-Head rows
    // answer to 0x5B7 with two zeros.
    EXPECT_TRUE(keys.emplace(row.mvendorid, row.marchid, row.mimpid, row.compatibles).second)
        << "two rows share a key";
    EXPECT_TRUE(riscv_maker_name(row.mvendorid).has_value());
    // The name is the maker's and the core's, without the chip it was seen in.
    EXPECT_TRUE(row.name.starts_with(*riscv_maker_name(row.mvendorid)) ||
                row.mvendorid == 0x1CF);  // Microchip's chip with SiFive's core
    EXPECT_EQ(row.name.find('('), std::string_view::npos);
    // A confirmed triple has its marchid; a row that is neither confirmed nor
    // compatible with anything can never be reached.
    EXPECT_TRUE(!row.confirmed || row.marchid != ANY_ID);
    EXPECT_TRUE(row.confirmed || !row.compatibles.empty() || row.name == "Tenstorrent Ascalon" ||
                row.name == "Andes AX45MP")
        << "a row named by nothing";
    std::string_view rest = row.compatibles;
    // Takes one entry per turn. The last one has no blank after it, so substr takes all that is
    // left and removing rest.size() characters ends the loop.
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      EXPECT_TRUE(well_formed_compatible(rest.substr(0, blank))) << rest;
      rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
    }
    // -1 means the width is not known. Otherwise the bits must make a vlenb that would be accepted
    // from the hardware: 128 bits are 16 bytes, and 32 bits are the smallest accepted value, 4.
    EXPECT_TRUE(row.vlen_bits == -1 ||
                (row.vlen_bits >= 32 && usable_vlenb(static_cast<uint64_t>(row.vlen_bits / 8))));
    // A width is allowed only beside one of the two vector kinds it can describe.
    EXPECT_TRUE(row.vlen_bits == -1 || row.vector == RISCV_RVV_1_0 ||
                row.vector == RISCV_XTHEAD_0_7_1);
    EXPECT_TRUE(row.flop_per_cycle == -1 || row.flop_per_cycle > 0);
  }
}

TEST(RiscvChipTable, EveryChipIsKeyedAndNamesACoreOfTheTable) {
  std::set<std::string_view> compatibles;
  for (const riscv_chip_row& chip : riscv_chip_rows()) {
    SCOPED_TRACE(chip.compatible);
    EXPECT_TRUE(compatibles.insert(chip.compatible).second);
    EXPECT_TRUE(well_formed_compatible(chip.compatible));
    // The core is a reference by text, so it must equal the name of a row in the core table.
    EXPECT_NE(riscv_row_named(chip.core), nullptr) << chip.core;
    EXPECT_TRUE(chip.process_nm == -1 || chip.process_nm > 0);
    // Compares addresses: the lookup must return the table's own row, which is why the loop takes
    // chip by reference.
    EXPECT_EQ(find_riscv_chip(chip.compatible), &chip);
  }
  EXPECT_EQ(find_riscv_chip("starfive"), nullptr);
  EXPECT_EQ(find_riscv_chip(""), nullptr);
}

TEST(RiscvCoreTable, MakersAreKeyed) {
  std::set<uint64_t> codes;
  for (const riscv_maker_row& row : riscv_maker_rows())
    EXPECT_TRUE(codes.insert(row.mvendorid).second) << row.name;
  EXPECT_EQ(riscv_maker_name(0x489), "SiFive");
  EXPECT_EQ(riscv_maker_name(0x710), "SpacemiT");
  EXPECT_EQ(riscv_maker_name(0), std::nullopt);  // the emulator's
  EXPECT_EQ(riscv_maker_name(0x722), std::nullopt);
}

TEST(RiscvCoreTable, LookupsByIdsAndCompatible) {
  // The first two rows share vendor and marchid, and mimpid alone separates U74 from X280. Where
  // no row is expected, first is not looked at.
  const struct {
    uint64_t mvendorid, marchid, mimpid;
    std::size_t rows;
    std::string_view first;
  } by_ids[] = {
      {0x489, 0x8000000000000007, 0x4210427, 1, "SiFive U74"},
      {0x489, 0x8000000000000007, 0x6220425, 1, "SiFive X280"},
      {0x489, 0x8000000000000008, 0x6220425, 1, "SiFive P550"},
      {0x489, 0x8000000000000009, 0x0, 0, ""},
      {0x5B7, 0x0, 0x0, 3, "T-Head C906"},                     // the C9xx all report zeros
      {0x710, 0x8000000041000001, 0x1234, 1, "SpacemiT A60"},  // every mimpid
      {0x127, 0x8000000000000201, ANY_ID, 0, ""},              // all ones is no mimpid
      {0x489, 0x1, 0x0, 0, ""},                                // the FU540's row is not confirmed
  };
  for (const auto& c : by_ids) {
    const auto rows = riscv_rows_of_ids(c.mvendorid, c.marchid, c.mimpid);
    ASSERT_EQ(rows.size(), c.rows) << c.first;
    if (!rows.empty()) {
      EXPECT_EQ(rows.front()->name, c.first);
    }
  }
  EXPECT_EQ(riscv_rows_of_compatible("thead,c920").size(), 2u);  // C920 and C920v2
  EXPECT_EQ(riscv_rows_of_compatible("sifive,u74").size(), 0u);  // not a prefix match
  EXPECT_EQ(riscv_rows_of_compatible("ky,x60").size(), 1u);
  EXPECT_EQ(riscv_rows_of_compatible("").size(), 0u);
}

TEST(RiscvValues, EachValueOutsideItsRangeIsUnknown) {
  // Usable are the powers of two from 4 to 8192: 2 is too small, 48 is no power of two and 16384
  // is too large. The result has 32 bits, so the range must be judged on the full 64-bit value; 1
  // << 63 cut to 32 bits would be 0.
  const struct {
    std::optional<uint64_t> vlenb;
    std::optional<uint32_t> usable;
  } vlenbs[] = {
      {std::nullopt, std::nullopt},
      {0, std::nullopt},
      {2, std::nullopt},
      {4, 4u},
      {16, 16u},
      {32, 32u},
      {48, std::nullopt},
      {8192, 8192u},
      {16384, std::nullopt},
      {~uint64_t{0}, std::nullopt},
      {uint64_t{1} << 63, std::nullopt},
  };
  for (const auto& c : vlenbs)
    EXPECT_EQ(usable_vlenb(c.vlenb), c.usable) << c.vlenb.value_or(0);

  EXPECT_TRUE(usable_isa_line("rv64imafdc_zicntr_zicsr_zifencei_zihpm_zba_zbb"));
  // The limit itself still passes and one character more does not.
  EXPECT_TRUE(usable_isa_line(std::string(RISCV_ISA_LINE_MAX, 'a')));
  EXPECT_FALSE(usable_isa_line(std::string(RISCV_ISA_LINE_MAX + 1, 'a')));
  EXPECT_FALSE(usable_isa_line(""));
  // One each of what a line may not hold: capitals, a blank, a dash, a control byte and bytes
  // beyond ASCII.
  for (std::string_view bad :
       {"RV64GC", "rv64imafdc zba", "rv64-imafdc", "rv64\x01", "rv64\xC3\xA9"})
    EXPECT_FALSE(usable_isa_line(bad)) << bad;

  // Only all ones means no answer. Zero is a real value, and so is all ones with the lowest bit
  // cleared.
  EXPECT_EQ(known_hwprobe_value(~uint64_t{0}), std::nullopt);
  EXPECT_EQ(known_hwprobe_value(std::nullopt), std::nullopt);
  EXPECT_EQ(known_hwprobe_value(0), 0u);
  EXPECT_EQ(known_hwprobe_value(~uint64_t{1}), ~uint64_t{1});
}

}  // namespace
}  // namespace wafertop
