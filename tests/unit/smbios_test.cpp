#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/smbios.hpp"

namespace wafertop {
namespace {

// One structure: its header (type, length, handle) and zeros up to `length`
// (the processor version's string number at 0x10 where it fits), then its
// string set.
std::string structure(uint8_t type, std::size_t length, const std::vector<std::string>& strings,
                      uint8_t version_string = 0) {
  std::string s(length < 4 ? 4 : length, '\0');
  s[0] = static_cast<char>(type);
  s[1] = static_cast<char>(length);
  s[2] = 0x34;  // the handle
  if (length > 0x10) s[0x10] = static_cast<char>(version_string);
  for (const std::string& text : strings)
    s += text + '\0';
  if (strings.empty()) s += '\0';
  return s + '\0';
}

// A processor information structure of SMBIOS 3 (0x30 bytes) with its socket,
// maker and version strings.
std::string processor(uint8_t version_string = 3) {
  return structure(4, 0x30, {"CPU0", "ARM", "AWS Graviton3 CPU @ 2.6GHz"}, version_string);
}

const std::string BIOS = structure(0, 0x1A, {"Amazon EC2", "1.0", "10/16/2017"});
const std::string SYSTEM = structure(1, 0x1B, {"Amazon EC2", "c7g.large"});
const std::string NO_STRINGS = structure(32, 0x0B, {});
const std::string END = structure(127, 4, {});

TEST(SmbiosProcessorVersion, FirstProcessorStructuresVersion) {
  const std::string graviton = "AWS Graviton3 CPU @ 2.6GHz";
  EXPECT_EQ(smbios_processor_version(processor() + END), graviton);
  EXPECT_EQ(smbios_processor_version(BIOS + SYSTEM + NO_STRINGS + processor() + END), graviton);
  // The first processor's, not a later one's; the table may end without type 127.
  EXPECT_EQ(smbios_processor_version(BIOS + processor(2) + processor(3) + END), "ARM");
  EXPECT_EQ(smbios_processor_version(BIOS + processor()), graviton);
  // The shortest formatted area that holds the version field.
  EXPECT_EQ(smbios_processor_version(structure(4, 0x11, {"v1"}, 1)), "v1");
}

TEST(SmbiosProcessorVersion, NothingWithoutAWellFormedVersion) {
  const std::string whole = BIOS + processor() + END;
  struct hostile {
    const char* what;
    std::string table;
  };
  const hostile cases[] = {
      {"empty", ""},
      {"no processor structure", BIOS + SYSTEM + END},
      {"the end before the processor", BIOS + END + processor()},
      {"string number 0", BIOS + processor(0) + END},
      {"string number past the strings", BIOS + processor(4) + END},
      {"string number 255", BIOS + processor(255) + END},
      {"a processor structure without strings", structure(4, 0x30, {}, 1) + END},
      {"formatted area too short for the version", structure(4, 0x10, {"v1"}, 1) + END},
      {"length below the header", std::string("\x00\x03\x00\x00", 4) + processor()},
      {"length 0", std::string("\x00\x00\x00\x00\x00\x00", 6) + processor()},
      {"formatted area past the end", whole.substr(0, BIOS.size() + 0x20)},
      {"string set cut in the version", whole.substr(0, whole.size() - END.size() - 8)},
      {"string set without its final NUL", BIOS + processor().substr(0, processor().size() - 1)},
      {"an empty string set of one NUL", BIOS + NO_STRINGS.substr(0, NO_STRINGS.size() - 1)},
      {"a header cut short", BIOS + std::string("\x04\x30", 2)},
  };
  for (const hostile& c : cases)
    EXPECT_EQ(smbios_processor_version(c.table), std::nullopt) << c.what;
}

}  // namespace
}  // namespace wafertop
