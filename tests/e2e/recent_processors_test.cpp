#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/text.hpp"

// Processors released since the original signature tables, replayed from their
// recorded dumps: named, with their process, and with nothing on standard error.
namespace wafertop::test {
namespace {

// The value of the report line with this label ("" when there is none).
std::string field_value(const std::string& report, const std::string& label) {
  for (const std::string& line : lines_of(report)) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos) continue;
    const std::size_t value = line.find_first_not_of(' ', at + label.size());
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "";
}

// The logo a processor gets without logo options.
enum class default_logo { newer_intel, amd };

struct recent_dump {
  const char* dump;  // in the shared fixtures, or "data:" + a dump of tests/data
  const char* uarch;
  const char* technology;
  default_logo logo;
};

void PrintTo(const recent_dump& d, std::ostream* os) {
  *os << d.dump;
}

class RecentProcessor : public testing::TestWithParam<recent_dump> {};

TEST_P(RecentProcessor, NamedWithoutInternalError) {
  const recent_dump& d = GetParam();
  WAFERTOP_REQUIRE_DUMP(dump, std::string(d.dump));
  const process_result r = replay({dump});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(field_value(r.out, "Microarchitecture:"), d.uarch);
  EXPECT_EQ(field_value(r.out, "Technology:"), d.technology);
  // An Intel processor's report is the one --logo-intel-new asks for, not the
  // one of --logo-intel-old; an AMD processor's logo ignores both.
  const process_result asked_new = replay({dump, "--logo-intel-new"});
  const process_result asked_old = replay({dump, "--logo-intel-old"});
  EXPECT_EQ(asked_new.out, r.out);
  EXPECT_EQ(asked_old.out == r.out, d.logo == default_logo::amd);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    RecordedDumps, RecentProcessor,
    testing::Values(
        recent_dump{"intel-core-i9-12900k.dump",           "Alder Lake",  "7nm", default_logo::newer_intel},
        recent_dump{"intel-core-ultra-7-155h.dump",        "Meteor Lake", "4nm", default_logo::newer_intel},
        recent_dump{"amd-ryzen-9-7900x.dump",              "Zen 4",       "5nm", default_logo::amd},
        recent_dump{"amd-ryzen-ai-9-hx-370.dump",          "Zen 5",       "4nm", default_logo::amd},
        recent_dump{"data:amd-epyc-milan-kvm-15vcpu.dump", "Zen 3",       "7nm", default_logo::amd}),
    [](const testing::TestParamInfo<recent_dump>& p) {
      std::string id;
      for (const char* c = p.param.dump; *c != '\0' && *c != '.'; ++c)
        id += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return id;
    });
// clang-format on

// A dump with every processor's signature (its leaf 1 row's EAX) replaced,
// written to a temporary file; `replaced` counts the rows.
std::string with_signature(const std::string& dump, const std::string& from, const std::string& to,
                           const char* name, std::size_t& replaced) {
  const std::string known = "0x00000001 0x00: " + from;
  const std::string changed_row = "0x00000001 0x00: " + to;
  std::string changed = read_file(dump);
  replaced = 0;
  for (std::size_t at = changed.find(known); at != std::string::npos;
       at = changed.find(known, at + known.size())) {
    changed.replace(at, known.size(), changed_row);
    ++replaced;
  }
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary) << changed;
  return path;
}

// Our own dump with a signature no row matches (AMD extended family 12): the
// report goes on with "Unknown" after one internal error.
TEST(UnknownProcessor, ReportedOnceAndShownUnknown) {
  std::size_t replaced = 0;
  const std::string path =
      with_signature(test_data("amd-epyc-milan-kvm-15vcpu.dump"), "0x00A00F11", "0x00C00F11",
                     "wafertop-unknown-signature.dump", replaced);
  ASSERT_EQ(replaced, 15u);  // one leaf 1 row per processor
  const process_result r = replay({path});
  std::remove(path.c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(field_value(r.out, "Microarchitecture:"), "Unknown");
  EXPECT_EQ(field_value(r.out, "Technology:"), "Unknown");
  const std::vector<std::string> err = lines_of(r.err);
  ASSERT_EQ(err.size(), 2u) << r.err;
  EXPECT_EQ(err[0],
            "[ERROR]: Unknown microarchitecture detected: M=0x00000001 EM=0x00000000 "
            "F=0x0000000F EF=0x0000000C S=0x00000001");
  EXPECT_EQ(err[1].rfind("Please, create a new issue with this error message", 0), 0u) << err[1];
}

// A 12900K's leaves under a family 18 model 1 signature read as Nova Lake:
// named, 2 nm, the newer logo, and two FP units on the E-cores as well.
TEST(AnnouncedProcessor, NovaLakeSignatureOnAlderLakeLeaves) {
  WAFERTOP_REQUIRE_FIXTURE(dump, "intel-core-i9-12900k.dump");
  std::size_t replaced = 0;
  const std::string path =
      with_signature(dump, "0x00090672", "0x00300F12", "wafertop-nova-lake.dump", replaced);
  EXPECT_EQ(replaced, 24u);
  const process_result r = replay({path});
  const process_result asked_new = replay({path, "--logo-intel-new"});
  std::remove(path.c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(field_value(r.out, "Microarchitecture:"), "Nova Lake");
  EXPECT_EQ(field_value(r.out, "Technology:"), "2nm");
  // 8 x 5.2 GHz x 2 units x 2 (FMA) x 8 + 8 x 3.9 GHz x 2 x 2 x 8; leaf 7
  // reports no AVX-512 on this part.
  EXPECT_EQ(field_value(r.out, "Peak Performance:"), "2.33 TFLOP/s");
  EXPECT_EQ(asked_new.out, r.out);
}

}  // namespace
}  // namespace wafertop::test
