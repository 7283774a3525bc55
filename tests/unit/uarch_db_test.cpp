#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "cli/output.hpp"
#include "probe/cpu_record.hpp"
#include "support/fake_machine.hpp"
#include "uarch/amd_uarch_table.hpp"
#include "uarch/intel_uarch_table.hpp"
#include "uarch/process.hpp"
#include "uarch/uarch_db.hpp"

namespace wafertop {
namespace {

constexpr uint32_t ANY_VALUE = 15;  // stands in for a wildcard cell

struct signature_case {
  cpu_vendor vendor;
  uint32_t ef, f, em, m, s;
  const char* name;
  uarch_code code;
  int32_t process;
};

uarch_record lookup(cpu_vendor vendor, uint32_t ef, uint32_t f, uint32_t em, uint32_t m,
                    uint32_t s) {
  cpu_record cpu;
  cpu.vendor = vendor;
  return find_uarch(cpu, ef, f, em, m, s);
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

TEST(UarchTables, HoldEveryRow) {
  EXPECT_EQ(std::size(INTEL_UARCH_TABLE), 106u);
  EXPECT_EQ(std::size(AMD_UARCH_TABLE), 86u);
}

// No row is hidden by an earlier one: each row's own signature (a wildcard
// filled with 15, which no row with a named cell uses in the overlapping
// groups) finds that row's entry.
TEST(UarchTables, EveryRowIsReachedByItsOwnSignature) {
  auto fill = [](uint32_t cell) { return cell == ANY ? ANY_VALUE : cell; };
  auto check = [&](cpu_vendor vendor, const uarch_row& row, std::size_t index) {
    stream_capture capture;
    const uarch_record r = lookup(vendor, row.ef, row.f, fill(row.em), fill(row.m), fill(row.s));
    EXPECT_EQ(r.name, row.name) << "row " << index + 1;
    EXPECT_EQ(r.code, row.code) << "row " << index + 1;
    EXPECT_EQ(r.process, row.process) << "row " << index + 1;
    EXPECT_EQ(capture.err(), "");
  };
  for (std::size_t i = 0; i < std::size(INTEL_UARCH_TABLE); ++i)
    check(VENDOR_INTEL, INTEL_UARCH_TABLE[i], i);
  for (std::size_t i = 0; i < std::size(AMD_UARCH_TABLE); ++i)
    check(VENDOR_AMD, AMD_UARCH_TABLE[i], i);
}

TEST(UarchLookup, OverlappingRowsAndWildcards) {
  const std::vector<signature_case> cases = {
      // A named stepping before the same model with any stepping.
      {VENDOR_INTEL, 0, 6, 4, 14, 8, "Kaby Lake", UA_KABY_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 4, 14, 0, "Skylake", UA_SKYLAKE, 14},
      {VENDOR_INTEL, 0, 6, 4, 14, 9, "Skylake", UA_SKYLAKE, 14},
      {VENDOR_INTEL, 0, 6, 5, 14, 8, "Kaby Lake", UA_KABY_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 5, 14, 3, "Skylake", UA_SKYLAKE, 14},
      {VENDOR_INTEL, 0, 6, 5, 5, 6, "Cascade Lake", UA_CASCADE_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 5, 5, 7, "Cascade Lake", UA_CASCADE_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 5, 5, 10, "Cooper Lake", UA_COOPER_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 5, 5, 4, "Skylake", UA_SKYLAKE, 14},
      {VENDOR_INTEL, 0, 6, 5, 5, 11, "Skylake", UA_SKYLAKE, 14},
      // Models known only by stepping.
      {VENDOR_INTEL, 0, 6, 8, 14, 9, "Amber Lake", UA_AMBER_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 8, 14, 10, "Kaby Lake", UA_KABY_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 8, 14, 11, "Whiskey Lake", UA_WHISKEY_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 8, 14, 12, "Comet Lake", UA_COMET_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 9, 14, 9, "Kaby Lake", UA_KABY_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 9, 14, 10, "Coffee Lake", UA_COFFEE_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 9, 14, 13, "Coffee Lake", UA_COFFEE_LAKE, 14},
      // Fields are raw: family 15 with extended family 1 is not family 6.
      {VENDOR_INTEL, 1, 15, 0, 0, 3, "Itanium2", UA_ITANIUM2, 180},
      {VENDOR_INTEL, 1, 15, 0, 1, 0, "Itanium2", UA_ITANIUM2, 130},
      {VENDOR_INTEL, 1, 15, 0, 2, 0, "Itanium2", UA_ITANIUM2, 130},
      {VENDOR_INTEL, 0, 6, 10, 7, 1, "Rocket Lake", UA_ROCKET_LAKE, 14},
      {VENDOR_INTEL, 0, 6, 7, 14, 5, "Ice Lake", UA_ICE_LAKE, 10},
      {VENDOR_INTEL, 0, 5, 0, 8, 1, "P5 MMX", UA_P5, 250},
      {VENDOR_INTEL, 0, 6, 0, 9, 5, "P6 Pentium M", UA_P6, 130},
      // AMD: named models before the family's any-model row.
      {VENDOR_AMD, 0, 4, 0, 3, 0, "Am486", UA_AM486, -1},
      {VENDOR_AMD, 0, 4, 0, 9, 0, "Am486", UA_AM486, -1},
      {VENDOR_AMD, 0, 4, 0, 4, 0, "Am5x86", UA_AM5X86, -1},
      {VENDOR_AMD, 0, 4, 1, 3, 0, "Am5x86", UA_AM5X86, -1},
      {VENDOR_AMD, 0, 5, 0, 6, 0, "K6", UA_K6, 300},
      {VENDOR_AMD, 0, 5, 0, 13, 0, "K6", UA_K6, 80},
      {VENDOR_AMD, 0, 5, 0, 8, 0, "K6", UA_K6, -1},
      {VENDOR_AMD, 0, 5, 2, 6, 0, "K6", UA_K6, -1},
      {VENDOR_AMD, 0, 6, 0, 2, 0, "K7", UA_K7, 180},
      {VENDOR_AMD, 0, 6, 0, 3, 0, "K7", UA_K7, -1},
      {VENDOR_AMD, 0, 15, 0, 4, 8, "K8", UA_K8, 130},
      {VENDOR_AMD, 0, 15, 0, 4, 2, "K8", UA_K8, 130},
      // Whole extended families.
      {VENDOR_AMD, 2, 15, 7, 3, 1, "Puma 2008", UA_PUMA_2008, 65},
      {VENDOR_AMD, 3, 15, 0, 0, 0, "K10", UA_K10, 32},
      {VENDOR_AMD, 5, 15, 12, 9, 4, "Bobcat", UA_BOBCAT, 40},
      {VENDOR_AMD, 8, 15, 0, 8, 2, "Zen+", UA_ZEN_PLUS, 12},
      {VENDOR_AMD, 8, 15, 3, 1, 0, "Zen 2", UA_ZEN2, 7},
      {VENDOR_AMD, 10, 15, 2, 1, 0, "Zen 3", UA_ZEN3, 7},
      // Every vendor other than Intel reads the AMD table.
      {VENDOR_INVALID, 10, 15, 5, 0, 0, "Zen 3", UA_ZEN3, 7},
  };
  for (const signature_case& c : cases) {
    stream_capture capture;
    const uarch_record r = lookup(c.vendor, c.ef, c.f, c.em, c.m, c.s);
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
      {VENDOR_INTEL, 0, 6, 8, 14, 8, "", UA_UNKNOWN, -1},
      {VENDOR_INTEL, 0, 6, 9, 14, 14, "", UA_UNKNOWN, -1},
      {VENDOR_INTEL, 1, 15, 0, 3, 0, "", UA_UNKNOWN, -1},
      {VENDOR_INTEL, 0, 15, 0, 5, 0, "", UA_UNKNOWN, -1},
      {VENDOR_INTEL, 0, 4, 0, 3, 0, "", UA_UNKNOWN, -1},  // Am486 is AMD's only
      {VENDOR_AMD, 0, 15, 0, 0, 0, "", UA_UNKNOWN, -1},   // Willamette is Intel's only
      {VENDOR_AMD, 1, 15, 0, 1, 0, "", UA_UNKNOWN, -1},
      {VENDOR_AMD, 4, 15, 0, 0, 0, "", UA_UNKNOWN, -1},
      {VENDOR_AMD, 255, 15, 15, 15, 15, "", UA_UNKNOWN, -1},
  };
  for (const signature_case& c : unknown) {
    stream_capture capture;
    const uarch_record r = lookup(c.vendor, c.ef, c.f, c.em, c.m, c.s);
    EXPECT_EQ(r.name, "Unknown");
    EXPECT_EQ(r.code, UA_UNKNOWN);
    EXPECT_EQ(r.process, -1);
    EXPECT_EQ(count_of(capture.err(), "[ERROR]: Unknown microarchitecture detected"), 1)
        << capture.err();
  }
}

// Leaf 1 through the platform: the five fields are cut from EAX (bits 15:12
// and 31:28 ignored), and the unknown entry's technology text adds no error.
TEST(IdentifyUarch, SplitsLeafOneSignature) {
  struct leaf_case {
    const char* vendor;
    uint32_t eax;
    const char* name;
  };
  const std::vector<leaf_case> cases = {
      {test::INTEL, 0x000906EA, "Coffee Lake"},  {test::INTEL, 0xF009F6EA, "Coffee Lake"},
      {test::INTEL, 0x00050657, "Cascade Lake"}, {test::INTEL, 0x00100F20, "Itanium2"},
      {test::AMD, 0x00A20F10, "Zen 3"},          {test::AMD, 0x00830F10, "Zen 2"},
  };
  for (const leaf_case& c : cases) {
    test::fake_machine m;
    m.vendor(c.vendor, 0xD, 0x80000008).all(1, 0, {c.eax, 0, 0, 0});
    m.install();
    cpu_record cpu;
    cpu.vendor = std::string(c.vendor) == test::INTEL ? VENDOR_INTEL : VENDOR_AMD;
    stream_capture capture;
    EXPECT_EQ(identify_uarch(cpu).name, c.name) << std::hex << c.eax;
    EXPECT_EQ(capture.err(), "");
  }
}

TEST(IdentifyUarch, UnknownSignatureMessageAndTechnology) {
  test::fake_machine m;
  m.vendor(test::INTEL, 0xD, 0x80000008).all(1, 0, {0xF00806E8, 0, 0, 0});
  m.install();
  cpu_record cpu;
  cpu.vendor = VENDOR_INTEL;
  stream_capture capture;
  cpu.uarch = identify_uarch(cpu);
  EXPECT_EQ(get_uarch_name(cpu), "Unknown");
  EXPECT_EQ(get_str_technology(cpu), "Unknown");
  const std::string& err = capture.err();
  EXPECT_EQ(err.substr(0, err.find('\n')),
            "[ERROR]: Unknown microarchitecture detected: M=0x0000000E EM=0x00000008 "
            "F=0x00000006 EF=0x00000000 S=0x00000008");
  EXPECT_EQ(count_of(err, "[ERROR]"), 1) << err;
  EXPECT_EQ(count_of(err, "\n"), 2) << err;  // the message and the request to report it
}

}  // namespace
}  // namespace wafertop
