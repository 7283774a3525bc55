#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "arch/x86/uarch/amd_uarch_table.hpp"
#include "arch/x86/uarch/intel_uarch_table.hpp"
#include "arch/x86/uarch/uarch_db.hpp"
#include "arch/x86/x86_facts.hpp"
#include "report/process.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

constexpr signature_table INTEL = SIGNATURE_TABLE_INTEL;
constexpr signature_table AMD = SIGNATURE_TABLE_AMD;

struct signature_case {
  signature_table table;
  uint32_t ef, f, em, m, s;
  const char* name;
  uarch_code code;
  int32_t process;
};

uarch_record lookup(signature_table table, uint32_t ef, uint32_t f, uint32_t em, uint32_t m,
                    uint32_t s) {
  return find_uarch(table, cpu_signature{ef, f, em, m, s});
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// Whether some signature matches both rows.
bool rows_overlap(const uarch_row& a, const uarch_row& b) {
  auto meet = [](uint32_t x, uint32_t y) { return x == ANY || y == ANY || x == y; };
  return meet(a.ef, b.ef) && meet(a.f, b.f) && meet(a.em, b.em) && meet(a.m, b.m) && meet(a.s, b.s);
}

// Whether every signature that matches `inner` matches `outer` too.
bool row_contains(const uarch_row& outer, const uarch_row& inner) {
  auto holds = [](uint32_t o, uint32_t i) { return o == ANY || o == i; };
  return holds(outer.ef, inner.ef) && holds(outer.f, inner.f) && holds(outer.em, inner.em) &&
         holds(outer.m, inner.m) && holds(outer.s, inner.s);
}

// Every cell can match a field read from CPUID: the families are named (the
// lookup compares them exactly) and no cell is wider than its field.
TEST(UarchTables, EveryCellFitsItsField) {
  auto fits = [](uint32_t cell, uint32_t max) { return cell == ANY || cell <= max; };
  auto check = [&](std::span<const uarch_row> rows, const char* table) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const uarch_row& r = rows[i];
      EXPECT_TRUE(r.ef <= 0xFF && r.f <= 0xF && fits(r.em, 0xF) && fits(r.m, 0xF) && fits(r.s, 0xF))
          << table << " row " << i + 1 << " (" << r.name << ")";
    }
  };
  check(INTEL_UARCH_TABLE, "Intel");
  check(AMD_UARCH_TABLE, "AMD");
}

// Two rows share a signature only as an exception before its rule: the earlier
// row is the narrower one, inside the later. So no row stands behind a row that
// hides it, and the order of rows that share nothing does not matter.
TEST(UarchTables, RowsOverlapOnlyAsAnExceptionBeforeItsRule) {
  auto check = [](std::span<const uarch_row> rows, const char* table) {
    for (std::size_t later = 0; later < rows.size(); ++later)
      for (std::size_t earlier = 0; earlier < later; ++earlier) {
        const uarch_row& e = rows[earlier];
        const uarch_row& l = rows[later];
        EXPECT_TRUE(!rows_overlap(e, l) || (row_contains(l, e) && !row_contains(e, l)))
            << table << " row " << earlier + 1 << " (" << e.name << ") and row " << later + 1
            << " (" << l.name << ")";
      }
  };
  check(INTEL_UARCH_TABLE, "Intel");
  check(AMD_UARCH_TABLE, "AMD");
  // The check itself: rows that differ only where one has a wildcard overlap.
  constexpr uarch_row kaby{0, 6, 4, 14, 8, "Kaby Lake", UA_KABY_LAKE, 14};
  constexpr uarch_row sky{0, 6, 4, 14, ANY, "Skylake", UA_SKYLAKE, 14};
  constexpr uarch_row am5x86{0, 4, ANY, ANY, ANY, "Am5x86", UA_AM5X86, -1};
  constexpr uarch_row am486{0, 4, 0, 3, ANY, "Am486", UA_AM486, -1};
  EXPECT_TRUE(rows_overlap(kaby, sky));
  EXPECT_TRUE(rows_overlap(am5x86, am486));
  EXPECT_FALSE(rows_overlap(am486, {0, 4, 0, 7, ANY, "Am486", UA_AM486, -1}));
  EXPECT_FALSE(rows_overlap(sky, {1, 6, 4, 14, ANY, "Skylake", UA_SKYLAKE, 14}));
  EXPECT_TRUE(row_contains(sky, kaby));
  EXPECT_FALSE(row_contains(kaby, sky));
  EXPECT_TRUE(row_contains(am5x86, am486));
  EXPECT_FALSE(row_contains(am486, {0, 4, 1, 3, ANY, "Am486", UA_AM486, -1}));
}

// The values a cell matches: itself, or every value of a 4-bit field.
std::vector<uint32_t> values_of(uint32_t cell) {
  if (cell != ANY) return {cell};
  std::vector<uint32_t> all;
  for (uint32_t v = 0; v <= 0xF; ++v)
    all.push_back(v);
  return all;
}

// A signature whose first matching row is the one at `index`, if there is one.
std::optional<cpu_signature> signature_reaching(std::span<const uarch_row> rows,
                                                std::size_t index) {
  const uarch_row& row = rows[index];
  for (uint32_t em : values_of(row.em))
    for (uint32_t m : values_of(row.m))
      for (uint32_t s : values_of(row.s)) {
        const cpu_signature sig{row.ef, row.f, em, m, s};
        const auto first = std::find_if(rows.begin(), rows.end(),
                                        [&](const uarch_row& r) { return row_matches(r, sig); });
        if (first == rows.begin() + static_cast<std::ptrdiff_t>(index)) return sig;
      }
  return std::nullopt;
}

// No row is hidden by the rows before it: some signature finds that row's
// entry.
TEST(UarchTables, EveryRowIsReachedBySomeSignature) {
  auto check = [&](signature_table table, std::span<const uarch_row> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const uarch_row& row = rows[i];
      const std::optional<cpu_signature> sig = signature_reaching(rows, i);
      ASSERT_TRUE(sig.has_value()) << "row " << i + 1 << " (" << row.name << ")";
      stream_capture capture;
      const uarch_record r = find_uarch(table, *sig);
      EXPECT_EQ(r.name, row.name) << "row " << i + 1;
      EXPECT_EQ(r.code, row.code) << "row " << i + 1;
      EXPECT_EQ(r.process, row.process) << "row " << i + 1;
      EXPECT_EQ(capture.err(), "");
    }
  };
  check(INTEL, INTEL_UARCH_TABLE);
  check(AMD, AMD_UARCH_TABLE);
  // The search itself: a row behind an equal or wider one is reached by nothing.
  constexpr uarch_row hidden[] = {{0, 6, 4, 14, ANY, "Skylake", UA_SKYLAKE, 14},
                                  {0, 6, 4, 14, 8, "Kaby Lake", UA_KABY_LAKE, 14}};
  EXPECT_TRUE(signature_reaching(hidden, 0).has_value());
  EXPECT_FALSE(signature_reaching(hidden, 1).has_value());
}

TEST(UarchLookup, OverlappingRowsAndWildcards) {
  const std::vector<signature_case> cases = {
      // A named stepping before the same model with any stepping.
      {INTEL, 0, 6, 4, 14, 8, "Kaby Lake", UA_KABY_LAKE, 14},
      {INTEL, 0, 6, 4, 14, 0, "Skylake", UA_SKYLAKE, 14},
      {INTEL, 0, 6, 4, 14, 9, "Skylake", UA_SKYLAKE, 14},
      {INTEL, 0, 6, 5, 14, 8, "Kaby Lake", UA_KABY_LAKE, 14},
      {INTEL, 0, 6, 5, 14, 3, "Skylake", UA_SKYLAKE, 14},
      {INTEL, 0, 6, 5, 5, 6, "Cascade Lake", UA_CASCADE_LAKE, 14},
      {INTEL, 0, 6, 5, 5, 7, "Cascade Lake", UA_CASCADE_LAKE, 14},
      {INTEL, 0, 6, 5, 5, 10, "Cooper Lake", UA_COOPER_LAKE, 14},
      {INTEL, 0, 6, 5, 5, 4, "Skylake", UA_SKYLAKE, 14},
      {INTEL, 0, 6, 5, 5, 11, "Skylake", UA_SKYLAKE, 14},
      // Models known only by stepping.
      {INTEL, 0, 6, 8, 14, 9, "Amber Lake", UA_AMBER_LAKE, 14},
      {INTEL, 0, 6, 8, 14, 10, "Kaby Lake", UA_KABY_LAKE, 14},
      {INTEL, 0, 6, 8, 14, 11, "Whiskey Lake", UA_WHISKEY_LAKE, 14},
      {INTEL, 0, 6, 8, 14, 12, "Comet Lake", UA_COMET_LAKE, 14},
      {INTEL, 0, 6, 9, 14, 9, "Kaby Lake", UA_KABY_LAKE, 14},
      {INTEL, 0, 6, 9, 14, 10, "Coffee Lake", UA_COFFEE_LAKE, 14},
      {INTEL, 0, 6, 9, 14, 13, "Coffee Lake", UA_COFFEE_LAKE, 14},
      // Fields are raw: family 15 with extended family 1 is not family 6.
      {INTEL, 1, 15, 0, 0, 3, "Itanium2", UA_ITANIUM2, 180},
      {INTEL, 1, 15, 0, 1, 0, "Itanium2", UA_ITANIUM2, 130},
      {INTEL, 1, 15, 0, 2, 0, "Itanium2", UA_ITANIUM2, 130},
      {INTEL, 0, 6, 10, 7, 1, "Rocket Lake", UA_ROCKET_LAKE, 14},
      {INTEL, 0, 6, 7, 14, 5, "Ice Lake", UA_ICE_LAKE, 10},
      {INTEL, 0, 5, 0, 8, 1, "P5 MMX", UA_P5, 250},
      {INTEL, 0, 6, 0, 9, 5, "P6 Pentium M", UA_P6, 130},
      // AMD: named models before the family's any-model row.
      {AMD, 0, 4, 0, 3, 0, "Am486", UA_AM486, -1},
      {AMD, 0, 4, 0, 9, 0, "Am486", UA_AM486, -1},
      {AMD, 0, 4, 0, 4, 0, "Am5x86", UA_AM5X86, -1},
      {AMD, 0, 4, 1, 3, 0, "Am5x86", UA_AM5X86, -1},
      {AMD, 0, 5, 0, 6, 0, "K6", UA_K6, 300},
      {AMD, 0, 5, 0, 13, 0, "K6", UA_K6, 80},
      {AMD, 0, 5, 0, 8, 0, "K6", UA_K6, -1},
      {AMD, 0, 5, 2, 6, 0, "K6", UA_K6, -1},
      {AMD, 0, 6, 0, 2, 0, "K7", UA_K7, 180},
      {AMD, 0, 6, 0, 3, 0, "K7", UA_K7, -1},
      {AMD, 0, 15, 0, 4, 8, "K8", UA_K8, 130},
      {AMD, 0, 15, 0, 4, 2, "K8", UA_K8, 130},
      // Whole extended families.
      {AMD, 2, 15, 7, 3, 1, "Puma 2008", UA_PUMA_2008, 65},
      {AMD, 3, 15, 0, 0, 0, "K10", UA_K10, 32},
      {AMD, 5, 15, 12, 9, 4, "Bobcat", UA_BOBCAT, 40},
      {AMD, 8, 15, 0, 8, 2, "Zen+", UA_ZEN_PLUS, 12},
      {AMD, 8, 15, 3, 1, 0, "Zen 2", UA_ZEN2, 7},
      {AMD, 10, 15, 2, 1, 0, "Zen 3", UA_ZEN3, 7},
      {AMD, 10, 15, 5, 0, 0, "Zen 3", UA_ZEN3, 7},
  };
  for (const signature_case& c : cases) {
    stream_capture capture;
    const uarch_record r = lookup(c.table, c.ef, c.f, c.em, c.m, c.s);
    const std::string where = "EF " + std::to_string(c.ef) + " F " + std::to_string(c.f) + " EM " +
                              std::to_string(c.em) + " M " + std::to_string(c.m) + " S " +
                              std::to_string(c.s);
    EXPECT_EQ(r.name, c.name) << where;
    EXPECT_EQ(r.code, c.code) << where;
    EXPECT_EQ(r.process, c.process) << where;
    EXPECT_EQ(capture.err(), "") << where;
  }
}

TEST(UarchLookup, UnknownSignatureGivesOneInternalError) {
  const std::vector<signature_case> unknown = {
      {INTEL, 0, 6, 8, 14, 8, "", UA_UNKNOWN, -1},    {INTEL, 0, 6, 9, 14, 14, "", UA_UNKNOWN, -1},
      {INTEL, 1, 15, 0, 3, 0, "", UA_UNKNOWN, -1},    {INTEL, 0, 15, 0, 5, 0, "", UA_UNKNOWN, -1},
      {INTEL, 0, 4, 0, 3, 0, "", UA_UNKNOWN, -1},  // Am486 is AMD's only
      {AMD, 0, 15, 0, 0, 0, "", UA_UNKNOWN, -1},   // Willamette is Intel's only
      {AMD, 1, 15, 0, 1, 0, "", UA_UNKNOWN, -1},      {AMD, 4, 15, 0, 0, 0, "", UA_UNKNOWN, -1},
      {AMD, 255, 15, 15, 15, 15, "", UA_UNKNOWN, -1},
  };
  for (const signature_case& c : unknown) {
    stream_capture capture;
    const uarch_record r = lookup(c.table, c.ef, c.f, c.em, c.m, c.s);
    EXPECT_EQ(r.name, "Unknown");
    EXPECT_EQ(r.code, UA_UNKNOWN);
    EXPECT_EQ(r.process, -1);
    EXPECT_EQ(count_of(capture.err(), "[ERROR]: Unknown microarchitecture detected"), 1)
        << capture.err();
  }
}

// The five fields are cut from CPUID.1:EAX; bits 15:12 and 31:28 are ignored.
TEST(IdentifyUarch, SplitsLeafOneSignature) {
  EXPECT_EQ(signature_of_leaf1(0x00A20F10), (cpu_signature{10, 15, 2, 1, 0}));
  EXPECT_EQ(signature_of_leaf1(0xFFFFFFFF), (cpu_signature{255, 15, 15, 15, 15}));
  EXPECT_EQ(signature_of_leaf1(0xF000F000), (cpu_signature{0, 0, 0, 0, 0}));
  struct leaf_case {
    signature_table table;
    uint32_t eax;
    const char* name;
  };
  const std::vector<leaf_case> cases = {
      {INTEL, 0x000906EA, "Coffee Lake"},  {INTEL, 0xF009F6EA, "Coffee Lake"},
      {INTEL, 0x00050657, "Cascade Lake"}, {INTEL, 0x00100F20, "Itanium2"},
      {AMD, 0x00A20F10, "Zen 3"},          {AMD, 0x00830F10, "Zen 2"},
  };
  for (const leaf_case& c : cases) {
    stream_capture capture;
    EXPECT_EQ(identify_uarch(c.table, c.eax).name, c.name) << std::hex << c.eax;
    EXPECT_EQ(capture.err(), "");
  }
}

// A signature that no row matches (Intel EM 8, M 14 knows steppings 9 to 12).
TEST(IdentifyUarch, UnknownSignatureMessageAndTechnology) {
  cpu_record cpu;
  cpu.vendor = VENDOR_INTEL;
  stream_capture capture;
  cpu.uarch = identify_uarch(INTEL, 0xF00806E8);
  EXPECT_EQ(cpu.uarch.name, "Unknown");
  EXPECT_EQ(get_str_technology(cpu.uarch.process), "Unknown");
  const std::string& err = capture.err();
  EXPECT_EQ(err.substr(0, err.find('\n')),
            "[ERROR]: Unknown microarchitecture detected: M=0x0000000E EM=0x00000008 "
            "F=0x00000006 EF=0x00000000 S=0x00000008");
  EXPECT_EQ(count_of(err, "[ERROR]"), 1) << err;
  EXPECT_EQ(count_of(err, "\n"), 2) << err;  // the message and the request to report it
}

}  // namespace
}  // namespace wafertop
