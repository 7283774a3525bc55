/*
 * Runs text parsers over tables of literal input: two that read a single number, and one that
 * turns a whole cpuinfo text into a map from processor number to MIDR. Each row holds a text and
 * its exact result, and the loop below the table compares the two. Unusable text has to give
 * nullopt or no map entry, so that it cannot pass for a zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arch/aarch64/cpuinfo.hpp"
#include "platform/kernel_text.hpp"

// The short kernel files of an AArch64 machine: numbers, and the MIDR fields
// of /proc/cpuinfo (the CPU lists: cpu_list_test.cpp).
namespace wafertop {
namespace {

using namespace std::string_view_literals;

TEST(SysfsText, Numbers) {
  const struct {
    // Texts with a NUL carry the sv suffix, because a view made from a plain literal ends at the
    // first NUL. The escape in "1\0002" takes three octal digits, so its bytes are 1, NUL, 2: a
    // NUL may follow a number but not split it.
    std::string_view text;
    // Inclusive limit: with max 10, "10" is read and "11" is refused, not clamped.
    uint64_t max;
    std::optional<uint64_t> decimal, either;
  } cases[] = {
      {"2400000\n", UINT32_MAX, 2400000, 2400000},
      {"0", 10, 0, 0},
      {"10", 10, 10, 10},
      {"11", 10, std::nullopt, std::nullopt},
      {"0x00000000414fd0b1\n", UINT64_MAX, std::nullopt, 0x414FD0B1},
      {"0X1F", 0xFF, std::nullopt, 0x1F},
      {"0x100", 0xFF, std::nullopt, std::nullopt},
      {"0x", UINT64_MAX, std::nullopt, std::nullopt},
      {"0x10000000000000000", UINT64_MAX, std::nullopt, std::nullopt},
      {"18446744073709551616", UINT64_MAX, std::nullopt, std::nullopt},
      {"-1", UINT64_MAX, std::nullopt, std::nullopt},
      {"+1", UINT64_MAX, std::nullopt, std::nullopt},
      {"1 2", UINT64_MAX, std::nullopt, std::nullopt},
      {"12\0"sv, UINT64_MAX, 12, 12},
      {"1\0002"sv, UINT64_MAX, std::nullopt, std::nullopt},
      {"", UINT64_MAX, std::nullopt, std::nullopt},
      {" \n\t", UINT64_MAX, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(parse_file_number(c.text, c.max), c.decimal);
    EXPECT_EQ(parse_file_hex_or_decimal(c.text, c.max), c.either);
  }
}

TEST(Cpuinfo, MidrOfEachProcessor) {
  // Packs to 0x414FD0B1: implementer 0x41 from bit 24, variant 4 from bit 20, 0xF from bit 16,
  // part 0xd0b from bit 4, revision 1 at the bottom.
  const std::string a76 =
      "CPU implementer\t: 0x41\nCPU architecture: 8\nCPU variant\t: 0x4\nCPU part\t: "
      "0xd0b\nCPU revision\t: 1\n";
  const std::string a55 =
      "CPU implementer\t: 0x41\nCPU architecture: 8\nCPU variant\t: 0x2\nCPU part\t: "
      "0xd05\nCPU revision\t: 0\n";
  const struct {
    const char* what;
    std::string text;
    // Whole maps are compared, so a processor without a usable MIDR must be missing. Implementer
    // and part are required; a variant or revision that is absent, or a variant over 4 bits such
    // as 0x10, counts as 0. Processors listed with no fields of their own share the ones after the
    // list.
    std::map<std::size_t, uint64_t> midrs;
  } cases[] = {
      {"an entry per processor",
       "processor\t: 0\nBogoMIPS\t: 108.00\n" + a55 + "\nprocessor\t: 1\n" + a55 +
           "\nprocessor\t: 4\n" + a76 + "\n",
       {{0, 0x412FD050}, {1, 0x412FD050}, {4, 0x414FD0B1}}},
      {"old kernel: the fields once after the list",
       "Processor\t: AArch64 Processor rev 1 (aarch64)\nprocessor\t: 0\nprocessor\t: "
       "1\nprocessor\t: 2\nFeatures\t: fp asimd\n" +
           a76 + "\nHardware\t: Made Up\n",
       {{0, 0x414FD0B1}, {1, 0x414FD0B1}, {2, 0x414FD0B1}}},
      {"an architecture other than 8 still reads 0xF",
       "processor: 0\n"
       "CPU implementer: 0x61\nCPU architecture: "
       "AArch64\nCPU variant: 0x1\nCPU part: "
       "0x023\nCPU revision: 2\n",
       {{0, 0x611F0232}}},
      {"variant and revision absent",
       "processor: 3\nCPU implementer: 0x41\nCPU part: 0xd0c\n",
       {{3, 0x410FD0C0}}},
      {"an entry without a part",
       "processor: 0\nCPU implementer: 0x41\n" + std::string("processor: 1\n") + a76,
       {{1, 0x414FD0B1}}},
      {"no fields", "processor\t: 0\nprocessor\t: 1\nBogoMIPS\t: 50.00\n", {}},
      {"fields out of range",
       "processor: 0\nCPU implementer: 0x141\nCPU part: 0xd0b\n"
       "processor: 1\nCPU implementer: 0x41\nCPU part: 0x1d0b\n"
       "processor: 2\nCPU implementer: 0x41\nCPU part: 0xd0b\nCPU variant: 0x10\n",
       {{2, 0x410FD0B0}}},
      {"fields before any processor", a76, {}},
      {"garbage", std::string("\0\x01:::\nprocessor: lots\n", 20) + a76 + "processor: -1\n", {}},
      {"a processor number past any CPU", "processor: 99999999999999\n" + a76, {}},
      {"no newline at the end",
       "processor: 0\nCPU implementer: 0x41\nCPU part: 0xd0b",
       {{0, 0x410FD0B0}}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cpuinfo_midrs(c.text), c.midrs);
  }
}

}  // namespace
}  // namespace wafertop
