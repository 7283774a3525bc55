/*
 * Checks how Intel brand strings are shortened and what callers get when that is impossible. The
 * lowest layer, abbreviate_intel_name, rewrites a string in place and reports success;
 * remove_all_occurrences is checked by itself as a plain text helper. Above them, get_str_cpu_name
 * picks the text to show and falls back to the full name with a warning, while short_cpu_name
 * returns nullopt instead. The warning depends on the global verbosity, which the fixture switches
 * on before each of its tests and off afterwards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "arch/x86/name_abbrev.hpp"
#include "cli/diagnostics.hpp"
#include "machine/name_text.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

// The complete text including the newline, so comparing the captured stream with it also proves
// that the warning came once and with nothing else.
constexpr const char* WARNING = "[WARNING]: Failed to abbreviate CPU name\n";

TEST(AbbreviateIntelName, BrandStrings) {
  struct name_case {
    const char* brand;
    std::optional<std::string> shown;  // none: cannot be shortened
  };
  // With an "@", the text between the family and the "@" is kept and then loses " CPU", " Dual"
  // and " 0" in turn. For example " CPU E5-2680 0 " ends as " E5-2680". Each removal works on the
  // result of the one before: " D CPUual E2180" becomes " Dual E2180" and then " E2180". In
  // "E5-2603 0 v 01" the last removal takes two matches and leaves "E5-2603 v1".
  const std::vector<name_case> cases = {
      {"Intel(R) Core(TM) i7-4790K CPU @ 4.00GHz", "Intel Core i7-4790K"},
      {"Intel(R) Xeon(R) CPU E5-2680 0 @ 2.70GHz", "Intel Xeon E5-2680"},
      {"Intel(R) Core(TM)2 Duo CPU T7700 @ 2.40GHz", "Intel Core 2 Duo T7700"},
      {"Intel(R) Pentium(R) Dual CPU E2180 @ 2.00GHz", "Intel Pentium E2180"},
      // Text before the mark is dropped.
      {"Genuine Intel(R) Core(TM) i5 CPU @ 2.00GHz", "Intel Core i5"},
      // Only the first brackets after the mark go; later ones are model text.
      {"Intel(R) Xeon(R) Gold (ES) 6148 CPU @ 2.40GHz", "Intel Xeon Gold (ES) 6148"},
      {"Intel(R) Core(TM)(R) i3 @ 1.00GHz", "Intel Core (R) i3"},
      // Every space followed by a zero goes, wherever it stands.
      {"Intel(R) Xeon(R) CPU E5-2603 0 v 01 @ 1.80GHz", "Intel Xeon E5-2603 v1"},
      // " CPU" goes first, so the " Dual" and the " 0" it uncovers go too.
      {"Intel(R) Pentium(R) D CPUual E2180 @ 2.00GHz", "Intel Pentium E2180"},
      {"Intel(R) Core (TM) CPU0 @ 3.00GHz", "Intel Core"},
      // Nothing between the family and the "@": only what comes before it.
      {"Intel(R) Xeon(R) @ 2.40GHz", "Intel Xeon "},
      {"Intel(R) Xeon(R) X@ 2.40GHz", "Intel Xeon "},
      // Neither "@" nor "GHz": everything after the mark, without the trademark
      // signs, runs of spaces or trailing spaces, then the three removals.
      {"12th Gen Intel(R) Core(TM) i9-12900K", "Intel Core i9-12900K"},
      {"Intel(R) Core(TM) Ultra 7 155H", "Intel Core Ultra 7 155H"},
      {"Intel(R) Xeon(R) 6315P", "Intel Xeon 6315P"},
      {"Intel(R) N100", "Intel N100"},
      {"Intel(R) Xeon(R)  Platinum(TM)  8480+  ", "Intel Xeon Platinum 8480+"},
      {"Intel(R) Celeron(R) CPU N3350 0", "Intel Celeron N3350"},
      {"Intel(R) Pentium(R) Dual CPU E2180", "Intel Pentium E2180"},
      {"Intel(R) (TM)(R) ", "Intel"},
      {"Intel(R)", "Intel"},
      // Failures. A frequency without "@" is no name to cut at; capitals and
      // names without the mark are no Intel brand string.
      {"Intel(R) Pentium(R) 4 CPU 3.00GHz", std::nullopt},
      {"Intel(R) Celeron(R) 2.00GHz CPU", std::nullopt},
      {"INTEL(R) XEON(R) PLATINUM 8570", std::nullopt},
      {"Intel Core i5-12400", std::nullopt},
      {"Unknown", std::nullopt},
      {"AMD Ryzen 7 5800X 8-Core Processor", std::nullopt},
      {"Intel(R) Core i7 @ 3.00GHz", std::nullopt},
      {"Intel(R) Core(TM i7 @ 3.00GHz", std::nullopt},
      {"Intel(R) @ Core(TM) i7", std::nullopt},
      {"", std::nullopt},
  };
  for (const name_case& c : cases) {
    std::string name = c.brand;
    const bool ok = abbreviate_intel_name(name);
    EXPECT_EQ(ok, c.shown.has_value()) << c.brand;
    // On failure the string must come back unchanged, so the expected value falls back to the
    // brand itself.
    EXPECT_EQ(name, c.shown.value_or(c.brand)) << c.brand;
  }
}

TEST(RemoveAllOccurrences, SearchesTheOriginalTextOnly) {
  struct removal_case {
    const char* text;
    const char* pattern;
    const char* result;
  };
  // A match that only forms through a removal stays: "aabb" loses the "ab" in its middle, and the
  // "ab" formed by the outer letters is the result. An empty pattern removes nothing, and a
  // pattern longer than the text cannot match.
  const std::vector<removal_case> cases = {
      {"aabb", "ab", "ab"}, {"abab", "ab", ""},  {"xabyabz", "ab", "xyz"},
      {"abc", "", "abc"},   {"abc", "x", "abc"}, {"ab", "abc", "ab"},
  };
  for (const removal_case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(remove_all_occurrences(text, c.pattern), c.result) << c.text << " - " << c.pattern;
  }
}

// Verbosity is global state, so it is reset after each test; otherwise tests that run later in the
// same process could print warnings they do not expect.
class CpuName : public ::testing::Test {
 protected:
  void SetUp() override { set_verbosity(true); }
  void TearDown() override { set_verbosity(false); }

  static cpu_record named(cpu_vendor vendor, const char* name) {
    cpu_record cpu;
    cpu.vendor = vendor;
    cpu.name = name;
    return cpu;
  }
};

TEST_F(CpuName, AmdNamesStayWithoutWarning) {
  const char* brand = "AMD EPYC 7763 64-Core Processor";
  // Shortening is tried for Intel only, so both settings give the same text. The capture is
  // created inside the loop to judge each setting on its own output.
  for (const bool full : {false, true}) {
    cpu_record cpu = named(VENDOR_AMD, brand);
    stream_capture capture;
    EXPECT_EQ(get_str_cpu_name(cpu.vendor, cpu.name, full), brand);
    EXPECT_EQ(capture.err(), "");
  }
}

TEST_F(CpuName, FullNameLeavesTheRecordAlone) {
  cpu_record cpu = named(VENDOR_INTEL, "Intel(R) Core(TM) i7-4790K CPU @ 4.00GHz");
  stream_capture capture;
  EXPECT_EQ(get_str_cpu_name(cpu.vendor, cpu.name, true),
            "Intel(R) Core(TM) i7-4790K CPU @ 4.00GHz");
  EXPECT_EQ(cpu.name, "Intel(R) Core(TM) i7-4790K CPU @ 4.00GHz");
  EXPECT_EQ(capture.err(), "");
}

TEST_F(CpuName, IntelNameIsShortenedLeavingTheRecordAlone) {
  const cpu_record cpu = named(VENDOR_INTEL, "Intel(R) Core(TM) i7-4790K CPU @ 4.00GHz");
  stream_capture capture;
  // The second round would differ if the first had changed the stored name. Both functions must
  // agree on the short form.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(get_str_cpu_name(cpu.vendor, cpu.name, false), "Intel Core i7-4790K");
    EXPECT_EQ(short_cpu_name(cpu.vendor, cpu.name), "Intel Core i7-4790K");
  }
  EXPECT_EQ(cpu.name, "Intel(R) Core(TM) i7-4790K CPU @ 4.00GHz");
  EXPECT_EQ(capture.err(), "");
}

TEST_F(CpuName, NamesWithoutAFrequencyAreShortenedWithoutWarning) {
  const cpu_record cpu = named(VENDOR_INTEL, "12th Gen Intel(R) Core(TM) i9-12900K");
  stream_capture capture;
  EXPECT_EQ(get_str_cpu_name(cpu.vendor, cpu.name, false), "Intel Core i9-12900K");
  // The full name keeps the "12th Gen" in front of the mark, which the short one drops.
  EXPECT_EQ(get_str_cpu_name(cpu.vendor, cpu.name, true), "12th Gen Intel(R) Core(TM) i9-12900K");
  EXPECT_EQ(capture.err(), "");
}

TEST_F(CpuName, UnshortenableIntelNamesWarnOnlyWhenVerbose) {
  for (const char* brand :
       {"Unknown", "Intel(R) Pentium(R) 4 CPU 3.00GHz", "INTEL(R) XEON(R) PLATINUM 8570"}) {
    cpu_record cpu = named(VENDOR_INTEL, brand);
    stream_capture capture;
    // The caller always gets something to print: a name that cannot be shortened is shown as it
    // is.
    EXPECT_EQ(get_str_cpu_name(cpu.vendor, cpu.name, false), brand);
    EXPECT_EQ(capture.err(), WARNING);
    EXPECT_EQ(short_cpu_name(cpu.vendor, cpu.name), std::nullopt);  // the same, silently
  }
  // Overrides what SetUp did, to show that verbosity decides about the message only; the returned
  // name is the same as before.
  set_verbosity(false);
  cpu_record cpu = named(VENDOR_INTEL, "Unknown");
  stream_capture capture;
  EXPECT_EQ(get_str_cpu_name(cpu.vendor, cpu.name, false), "Unknown");
  EXPECT_EQ(capture.err(), "");
}

}  // namespace
}  // namespace wafertop
