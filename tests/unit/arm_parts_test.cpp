/*
 * Checks the static tables that name ARM cores, makers and servers, and the functions that look
 * things up in them. A MIDR value is split into fields, and implementer, part and variant then
 * select a row of the part table; a firmware version string is shortened and, together with a
 * core, selects a server row. Some tests walk the tables themselves, so a newly added row is
 * checked for form, clashes and reachability without a new case. Others pin single lookups, mostly
 * at the edges where a wrong row could be returned.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "arch/aarch64/arm_name.hpp"
#include "arch/aarch64/arm_parts.hpp"

namespace wafertop {
namespace {

using namespace std::string_view_literals;

// Labels a row in failure messages. The name is appended as a std::string because a string_view
// cannot be added to a char array.
std::string describe(const arm_part_row& row) {
  char key[48];
  std::snprintf(key, sizeof key, "0x%02X 0x%03X-0x%03X v%d ", row.implementer, row.part_first,
                row.part_last, row.variant);
  return key + std::string(row.uarch);
}

// Two ranges overlap when each starts no later than the other ends: 0x0B0-0x0B6 and 0x0B3-0x0B9
// do, 0x0B0-0x0B6 and 0x0B7-0x0B9 do not. An any-variant row beside a row for one variant of the
// same part is no clash, since their variant cells differ.
bool same_key(const arm_part_row& a, const arm_part_row& b) {
  return a.implementer == b.implementer && a.part_first <= b.part_last &&
         b.part_first <= a.part_last && a.variant == b.variant;
}

// A variant the row's lookups reach it with: its own, or for an any-variant
// row the first variant no other row of that part claims.
std::optional<uint32_t> variant_reaching(const arm_part_row& row, uint32_t part) {
  if (row.variant != ANY_VARIANT) return static_cast<uint32_t>(row.variant);
  // Tries the sixteen values the field can hold. If other rows of the part have variants 0 and 1,
  // the answer is 2. The part is an argument because a range may share only some of its parts with
  // such rows.
  for (uint32_t v = 0; v <= 0xF; ++v) {
    bool claimed = false;
    for (const arm_part_row& other : arm_part_rows())
      claimed |= other.implementer == row.implementer && other.part_first <= part &&
                 part <= other.part_last && other.variant == static_cast<int>(v);
    if (!claimed) return v;
  }
  // All sixteen variants have rows of their own, so no lookup could ever reach the any-variant row
  // for this part.
  return std::nullopt;
}

TEST(ArmPartTable, MidrFieldsAreTheRegistersBits) {
  const midr_fields pi5 = decode_midr(0x414FD0B1);  // Raspberry Pi 5: ARM r4p1 Cortex-A76
  // From the top, 0x414FD0B1 splits into 41, 4, F, D0B and 1: eight, four, four, twelve and four
  // bits.
  EXPECT_EQ(pi5.implementer, 0x41u);
  EXPECT_EQ(pi5.variant, 4u);
  EXPECT_EQ(pi5.architecture, 0xFu);
  EXPECT_EQ(pi5.part, 0xD0Bu);
  EXPECT_EQ(pi5.revision, 1u);
  const arm_part_row* row = find_arm_part(pi5.implementer, pi5.part, pi5.variant);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->uarch, "Cortex-A76");
  // With all bits set, a field that is not masked or shifted correctly comes out wider than its
  // own maximum.
  const midr_fields all = decode_midr(0xFFFFFFFF);
  EXPECT_EQ(all.implementer, 0xFFu);
  EXPECT_EQ(all.variant, 0xFu);
  EXPECT_EQ(all.part, 0xFFFu);
}

// Every cell fits its MIDR field and every figure is a possible one.
TEST(ArmPartTable, EveryRowIsWellFormed) {
  for (const arm_part_row& row : arm_part_rows()) {
    SCOPED_TRACE(describe(row));
    EXPECT_LE(row.part_first, row.part_last);
    EXPECT_LE(row.part_last, 0xFFF);
    EXPECT_TRUE(row.variant == ANY_VARIANT || (row.variant >= 0 && row.variant <= 0xF));
    EXPECT_FALSE(row.uarch.empty());
    // In both figures -1 stands for unknown, so zero is refused as a value that means neither.
    EXPECT_TRUE(row.process_nm == -1 || row.process_nm > 0);
    EXPECT_TRUE(row.flop_per_cycle == -1 || row.flop_per_cycle > 0);
    // The estimate flag qualifies a figure, so it may not be set where the figure is unknown.
    EXPECT_TRUE(!row.flop_estimated || row.flop_per_cycle > 0) << "an estimate of nothing";
    EXPECT_TRUE(arm_maker_name(row.implementer).has_value()) << "no maker";
    if (row.implementer == 0x41) {
      EXPECT_EQ(row.chip, "") << "a licensed core belongs to no one chip";
      EXPECT_EQ(row.process_nm, -1) << "a licensed core's process is its chip's";
    }
  }
}

TEST(ArmPartTable, NoTwoRowsShareAKey) {
  const std::span<const arm_part_row> rows = arm_part_rows();
  // Each pair is compared once, and starting j after i keeps a row from clashing with itself.
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_FALSE(same_key(rows[i], rows[j])) << describe(rows[i]) << " / " << describe(rows[j]);
}

// No row is shadowed: every part of every row, with a variant the row holds
// for, finds that row.
TEST(ArmPartTable, EveryRowIsFoundByItsKeys) {
  for (const arm_part_row& row : arm_part_rows())
    for (uint32_t part = row.part_first; part <= row.part_last; ++part) {
      // Asked anew for each part of a range, since the variants taken by other rows can differ
      // from part to part.
      const std::optional<uint32_t> variant = variant_reaching(row, part);
      ASSERT_TRUE(variant.has_value()) << describe(row) << ": every variant has its own row";
      // Compares addresses, not names: several rows may carry the same name, and only this very
      // row will do.
      EXPECT_EQ(find_arm_part(row.implementer, part, *variant), &row)
          << describe(row) << " part 0x" << std::hex << part;
    }
}

struct part_case {
  uint32_t implementer, part, variant;
  std::optional<std::string_view> uarch;  // nothing: no row
};

TEST(ArmPartTable, VariantsAndValuesOutsideTheTable) {
  // The values wider than their fields all have low bits that would match: 0x11 ends in variant 1,
  // 0x141 in implementer 0x41 and 0x1D0B in part 0xD0B. The lookup must compare them whole, as
  // masking would find a core. The eMAG and X-Gene cases share a part and differ by variant alone.
  const part_case cases[] = {
      {0x51, 0x001, 0, std::nullopt},  // Qualcomm 0x001 names a core only with variants 1 to 4
      {0x51, 0x001, 1, "Oryon"},
      {0x51, 0x001, 2, "Oryon"},
      {0x51, 0x001, 3, "Oryon (2nd gen)"},
      {0x51, 0x001, 4, "Oryon (2nd gen)"},
      {0x51, 0x001, 5, std::nullopt},
      {0x51, 0x001, 0x11, std::nullopt},  // wider than the field: not variant 1
      {0x50, 0x000, 3, "eMAG"},
      {0x50, 0x000, 0, "X-Gene"},
      {0x50, 0x000, 0xF, "X-Gene"},
      {0x53, 0x001, 1, "Exynos M1"},
      {0x53, 0x001, 4, "Exynos M2"},
      {0x53, 0x001, 2, std::nullopt},
      {0x43, 0x0B0, 0, "OcteonTX2"},  // the ends and the middle of a range
      {0x43, 0x0B3, 0, "OcteonTX2"},
      {0x43, 0x0B6, 0, "OcteonTX2"},
      {0x43, 0x0B7, 0, std::nullopt},
      {0x43, 0x0AF, 0, "ThunderX2"},
      {0x61, 0x000, 0, std::nullopt},  // a Linux guest on a Mac
      {0x61, 0x023, 0, "Firestorm"},
      {0x48, 0xD40, 0, "Cortex-A76"},  // HiSilicon's own number for an ARM core
      {0x00, 0x000, 0, std::nullopt},  // emulators
      {0x00, 0xD0B, 0, std::nullopt},
      {0x141, 0xD0B, 0, std::nullopt},  // implementer wider than its field
      {0x41, 0x1D0B, 0, std::nullopt},  // part wider than its field
      {0x41, 0xFFF, 0, std::nullopt},
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, std::nullopt},
  };
  for (const part_case& c : cases) {
    const arm_part_row* row = find_arm_part(c.implementer, c.part, c.variant);
    SCOPED_TRACE(testing::Message()
                 << std::hex << "0x" << c.implementer << " 0x" << c.part << " v" << c.variant);
    // Turns a null row into an empty optional, so that "no row" and a wrong name are caught by the
    // same comparison.
    EXPECT_EQ(row ? std::optional(row->uarch) : std::nullopt, c.uarch);
  }
}

TEST(ArmPartTable, MakerNames) {
  EXPECT_EQ(arm_maker_name(0x41), "ARM");
  EXPECT_EQ(arm_maker_name(0x61), "Apple");
  EXPECT_EQ(arm_maker_name(0xC0), "Ampere");
  EXPECT_EQ(arm_maker_name(0x56), "Marvell");  // a maker without a part of its own
  EXPECT_EQ(arm_maker_name(0x00), std::nullopt);
  EXPECT_EQ(arm_maker_name(0xFF), std::nullopt);
  // Its low eight bits are ARM's 0x41, so the number must not be cut down before the lookup.
  EXPECT_EQ(arm_maker_name(0x141), std::nullopt);
}

// Vendor prefixes match in their exact lower case spelling, and two prefixes may lead to one
// maker, as fsl and nxp do.
TEST(ArmChipTable, DeviceTreeMakers) {
  EXPECT_EQ(dt_maker_name("mediatek"), "MediaTek");
  EXPECT_EQ(dt_maker_name("fsl"), "NXP");
  EXPECT_EQ(dt_maker_name("nxp"), "NXP");
  EXPECT_EQ(dt_maker_name("ti"), "Texas Instruments");
  EXPECT_EQ(dt_maker_name("sprd"), "Unisoc");
  EXPECT_EQ(dt_maker_name("Mediatek"), std::nullopt);
  EXPECT_EQ(dt_maker_name(""), std::nullopt);
  EXPECT_EQ(dt_maker_name("acme"), std::nullopt);
}

// A server row's core is a core type of the part table, and no two rows
// share a prefix and a core.
TEST(ArmServerTable, EveryServerHoldsAKnownCore) {
  const std::span<const arm_server_row> rows = arm_server_rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const arm_server_row& row = rows[i];
    SCOPED_TRACE(std::string(row.prefix));
    EXPECT_NE(find_arm_part(row.implementer, row.part, 0), nullptr);
    // Shortening must leave the prefix as it is. A prefix holding "(R)" or a double blank could
    // never match a version that has been shortened.
    EXPECT_EQ(row.prefix, shorten_smbios_version(row.prefix));
    // The row must find itself by its own prefix and core, which fails if another row with a
    // matching prefix is returned in its place.
    EXPECT_EQ(find_smbios_server(row.prefix, row.implementer, row.part), &row);
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_FALSE(row.prefix == rows[j].prefix && row.implementer == rows[j].implementer &&
                   row.part == rows[j].part);
  }
}

TEST(ArmServerTable, ServerByVersionAndCore) {
  struct server_case {
    std::string_view version;
    uint32_t implementer, part;
    int32_t process_nm;  // 0: no row
  };
  // The prefix must match from the first character and in the same case: "Kunpeng 920" without
  // HUAWEI finds nothing. The core must agree too, so Graviton3 with part 0xD0C has no row. The
  // result -1 is a row whose process is unknown, while 0 is no row at all.
  const server_case cases[] = {
      {"AWS Graviton3", 0x41, 0xD40, 5},
      {"AWS Graviton3E", 0x41, 0xD40, 5},  // starts with the prefix
      {"AWS Graviton3", 0x41, 0xD0C, 0},   // not the server's core
      {"AWS Graviton4", 0x41, 0xD4F, -1},  // known, its process not
      {"Ampere Altra Max Processor M128-30", 0x41, 0xD0C, 7},
      {"Ampere AmpereOne A192-32X", 0xC0, 0xAC4, 5},
      {"Ampere AmpereOne A192-32X", 0xC0, 0xAC5, 0},
      {"HUAWEI Kunpeng 920 5250", 0x48, 0xD01, 7},
      {"Kunpeng 920", 0x48, 0xD01, 0},
      {"aws graviton3", 0x41, 0xD40, 0},
      {"", 0x41, 0xD40, 0},
  };
  for (const server_case& c : cases) {
    SCOPED_TRACE(std::string(c.version));
    const arm_server_row* row = find_smbios_server(c.version, c.implementer, c.part);
    EXPECT_EQ(row ? row->process_nm : 0, c.process_nm);
  }
}

TEST(ArmNames, ShortenedSmbiosVersion) {
  struct shorten_case {
    std::string_view version, shortened;
  };
  // Blanks are trimmed and collapsed before the frequency is sought, as " @ 2.6GHz" shows: it
  // loses its leading blank, so the " @ " that would mark a frequency is gone. "CPU @ 2.6GHz"
  // loses the frequency but keeps CPU, which has no blank before it. The number needs a digit
  // first and at most one point.
  const shorten_case cases[] = {
      {"AWS Graviton3 CPU @ 2.6GHz", "AWS Graviton3"},
      {"Ampere(R) Altra(R) Processor Q80-30", "Ampere Altra Processor Q80-30"},
      {"Ampere(R) Altra(R) Max Processor M128-30 CPU @ 3.0GHz",
       "Ampere Altra Max Processor M128-30"},
      {"NVIDIA Grace @ 3GHz", "NVIDIA Grace"},
      {"  HUAWEI   Kunpeng\t920  5250  ", "HUAWEI Kunpeng 920 5250"},
      {"Foo(TM) Bar(tm) Baz", "Foo Bar Baz"},
      {"Foo (R) Bar", "Foo Bar"},          // the blanks the mark leaves become one
      {"Foo CPU", "Foo CPU"},              // " CPU" goes only with the frequency
      {"Foo @ GHz", "Foo @ GHz"},          // no number
      {"Foo @ 2..6GHz", "Foo @ 2..6GHz"},  // not a number
      {"Foo @ .6GHz", "Foo @ .6GHz"},
      {"Foo @ 2.6MHz", "Foo @ 2.6MHz"},
      {"Foo @ 2.6GHz extra", "Foo @ 2.6GHz extra"},  // not trailing
      {"Foo@2.6GHz", "Foo@2.6GHz"},
      {"@ 2.6GHz", "@ 2.6GHz"},
      {"CPU @ 2.6GHz", "CPU"},
      {" @ 2.6GHz", "@ 2.6GHz"},
      {"2.6GHz", "2.6GHz"},
      {"GHz", "GHz"},
      {"", ""},
      {" \t ", ""},
      {"(R)(TM)", ""},
  };
  for (const shorten_case& c : cases)
    EXPECT_EQ(shorten_smbios_version(c.version), c.shortened) << c.version;
}

TEST(ArmNames, SmbiosVersionThatSaysSomething) {
  EXPECT_TRUE(smbios_version_says_something("AWS Graviton3 CPU @ 2.6GHz"));
  // A placeholder counts only as the whole text, so one with more words after it still says
  // something.
  EXPECT_TRUE(smbios_version_says_something(" Not Specified yet"));
  // Outer blanks and letter case are ignored when a placeholder is recognised, and blank text says
  // nothing either.
  for (const std::string_view v :
       {""sv, "   "sv, "\t"sv, "Not Specified"sv, "  Not Specified  "sv, "NOT SPECIFIED"sv,
        "To Be Filled By O.E.M."sv, "To be filled by O.E.M."sv, "Default string"sv})
    EXPECT_FALSE(smbios_version_says_something(v)) << v;
}

// Only the family names Cortex- and Neoverse- are cut, hyphen included. C1-Pro keeps its hyphen,
// Cortex without one stays whole, and a bare "Cortex-" leaves an empty name.
TEST(ArmNames, ShortMicroarchitectureNames) {
  EXPECT_EQ(short_uarch_name("Cortex-X3"), "X3");
  EXPECT_EQ(short_uarch_name("Cortex-A715"), "A715");
  EXPECT_EQ(short_uarch_name("Neoverse-N1"), "N1");
  EXPECT_EQ(short_uarch_name("Firestorm"), "Firestorm");
  EXPECT_EQ(short_uarch_name("C1-Pro"), "C1-Pro");
  EXPECT_EQ(short_uarch_name("Cortex-"), "");
  EXPECT_EQ(short_uarch_name("Cortex"), "Cortex");
  EXPECT_EQ(short_uarch_name(""), "");
}

}  // namespace
}  // namespace wafertop
