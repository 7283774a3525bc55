/*
 * Replays machine dumps from disk through the whole naming path and compares the report texts that
 * come out. Each dump is read whole, its rows are cut out by prefix, and the cpuinfo row is turned
 * back into the file's bytes and parsed into processors. The hwcap and vlenb rows become the
 * system facts handed to riscv_machine_of along with them. A dump that cannot be opened skips the
 * test, while a missing cpuinfo row fails it.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "arch/riscv64/riscv_cores.hpp"
#include "arch/riscv64/riscv_cpuinfo.hpp"
#include "arch/riscv64/riscv_machine.hpp"

// The recorded riscv64 machines (../shared/riscv64-fixtures), read in place:
// their /proc/cpuinfo, AT_HWCAP and vlenb rows through the pieces that name a
// RISC-V machine.
namespace wafertop {
namespace {

std::optional<std::string> read_fixture(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(WAFERTOP_RISCV64_FIXTURES_DIR) / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A dump's file content: \\, \n, \t, \0 and \xHH stand for their bytes.
std::string unescaped(std::string_view escaped) {
  std::string bytes;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    // A backslash that ends the text has nothing after it to decode, so it is kept as it is.
    if (escaped[i] != '\\' || i + 1 == escaped.size()) {
      bytes += escaped[i];
      continue;
    }
    const char c = escaped[++i];
    if (c == 'n')
      bytes += '\n';
    else if (c == 't')
      bytes += '\t';
    else if (c == '0')
      bytes += '\0';
    else if (c == 'x' && i + 2 < escaped.size()) {
      // i stands on the x here and the bound above guarantees two more characters: \x41 reads "41"
      // as 0x41, and i then moves past both digits.
      unsigned value = 0;
      std::from_chars(escaped.data() + i + 1, escaped.data() + i + 3, value, 16);
      bytes += static_cast<char>(value);
      i += 2;
    } else
      bytes += c;
  }
  return bytes;
}

// The value after "<prefix>" on the first line that starts with it.
std::optional<std::string> row(const std::string& dump, const std::string& prefix) {
  // The leading newline ties the prefix to the start of a line, so the same words in the middle of
  // a row do not match.
  const std::size_t at = dump.find("\n" + prefix);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t start = at + 1 + prefix.size();
  // On a last line without a newline find gives npos; npos - start still exceeds what is left, so
  // substr takes the rest.
  return dump.substr(start, dump.find('\n', start) - start);
}

std::optional<uint64_t> number(const std::optional<std::string>& text, int base) {
  if (!text) return std::nullopt;
  std::string_view digits = *text;
  // from_chars does not accept a 0x prefix even in base 16: it would stop at the x and leave 0.
  if (digits.starts_with("0x")) digits.remove_prefix(2);
  uint64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  return value;
}

TEST(RiscvFixtures, EachRecordedMachineReadsAsPublished) {
  const struct {
    const char* dump;
    std::size_t processors;
    const char* name;
    const char* uarch;
    const char* isa;
    const char* simd;
    const char* vendor;
  } cases[] = {
      {"riscv64-visionfive2.dump", 4, "SiFive U74", "SiFive U74", "RV64GC", "No", "SiFive"},
      {"riscv64-bpi-f3-reconstructed.dump", 8, "SpacemiT X60", "SpacemiT X60", "RV64GCBV",
       "RVV 1.0 (256-bit)", "SpacemiT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dump);
    const std::optional<std::string> dump = read_fixture(c.dump);
    if (!dump)
      GTEST_SKIP() << "fixture " << c.dump << " not found in " WAFERTOP_RISCV64_FIXTURES_DIR
                   << " (set WAFERTOP_RISCV64_FIXTURES_DIR)";
    const std::optional<std::string> cpuinfo = row(*dump, "  file /proc/cpuinfo: ");
    ASSERT_TRUE(cpuinfo);
    const std::vector<riscv_processor> processors = parse_riscv_cpuinfo(unescaped(*cpuinfo));
    ASSERT_EQ(processors.size(), c.processors);
    riscv_system system;
    system.hwcap = number(row(*dump, "  hwcap: "), 16);
    system.vlenb = number(row(*dump, "  vlenb: "), 10);
    const riscv_machine m = riscv_machine_of(processors, system);
    // One kind must hold all the processors, as the checks below look at the front one alone.
    ASSERT_EQ(m.kinds.size(), 1u);
    EXPECT_EQ(m.kinds.front().processors, c.processors);
    EXPECT_EQ(m.kinds.front().name.how, riscv_naming::ids);
    EXPECT_EQ(riscv_core_text(m.kinds.front().name), c.uarch);
    EXPECT_EQ(riscv_machine_name(m.chip, m.kinds.front().name), c.name);
    EXPECT_EQ(m.isa_text, c.isa);
    EXPECT_EQ(riscv_simd_text(m.simd), c.simd);
    // A missing mvendorid becomes 0, which has no maker, so it fails here instead of being
    // dereferenced.
    EXPECT_EQ(riscv_maker_name(m.kinds.front().kind.ids.mvendorid.value_or(0)), c.vendor);
    EXPECT_EQ(riscv_wants_vlenb(processors, system), m.simd.vector == RISCV_RVV_1_0);
  }
}

}  // namespace
}  // namespace wafertop
