/*
 * Replays stored fuzz inputs as parameterized tests and checks the binary encoding of machines on
 * fixed examples. The directories are listed into cases, each naming a target and a file, and the
 * test body reads the file, encodes it first if it is a dump with a header, and passes the bytes
 * to the target's entry point. A broken harness rule aborts the process, so it ends the whole test
 * run and not just one case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/harness.hpp"
#include "harness/program_input.hpp"
#include "platform/dump_reader.hpp"
#include "platform/file_reading.hpp"

// Every seed of the fuzz targets and every input a fuzzer found, replayed
// through the same entry points. An input breaks the run by crashing, by a
// sanitizer report (sanitize preset) or by failing a harness check.
namespace {

namespace fs = std::filesystem;

using entry_point = void (*)(const uint8_t*, std::size_t);

// A header of 0 or more is an index into seed_headers(); -1 passes the file's bytes on unchanged.
struct fuzz_case {
  std::string target;
  fs::path file;
  // For a dump: the seed header to encode it with.
  int header = -1;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter of
// a failed case.
void PrintTo(const fuzz_case& c, std::ostream* os) {
  *os << c.target << ": " << c.file.string();
  if (c.header >= 0) *os << " (seed header " << c.header << ")";
}

// A failed read gives an empty string; for a dump that needs encoding, the assertion in
// RunsCleanly then reports it.
std::string read_file(const fs::path& p) {
  std::string error;
  return wafertop::read_whole_file(p.string(), wafertop::MAX_DUMP_BYTES, error).value_or("");
}

std::vector<fs::path> files_in(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a directory that cannot be opened yields no entries instead of an
  // exception, so a target may lack a corpus or a regressions directory.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  // Directory order is unspecified; sorting keeps the order of the cases stable.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<fuzz_case> all_cases() {
  const fs::path root = WAFERTOP_FUZZ_DIR;
  std::vector<fuzz_case> cases;
  for (const char* target :
       {"command_line", "color_value", "program", "dump_reader", "arm_dump", "riscv_cpuinfo"}) {
    for (const fs::path& where : {root / "corpus" / target, root / "regressions" / target}) {
      for (const fs::path& f : files_in(where)) {
        // The extension decides this under every target: a .dump file is encoded to the binary
        // form once per seed header, so a text that a dump reader should get as it stands needs
        // another extension.
        if (f.extension() == ".dump") {
          for (int h = 0; h < static_cast<int>(wafertop::fuzz::seed_headers().size()); ++h)
            cases.push_back({target, f, h});
        } else {
          cases.push_back({target, f, -1});
        }
      }
    }
  }
  for (const fs::path& f : files_in(WAFERTOP_TEST_DATA_DIR))
    if (f.extension() == ".dump") cases.push_back({"program", f, 1});
  return cases;
}

// Any name not listed falls through to fuzz_program, so a new target needs a branch here as well
// as its name in all_cases.
entry_point entry_for(const std::string& target) {
  if (target == "command_line") return wafertop::fuzz::fuzz_command_line;
  if (target == "color_value") return wafertop::fuzz::fuzz_color_value;
  if (target == "dump_reader") return wafertop::fuzz::fuzz_dump_reader;
  if (target == "arm_dump") return wafertop::fuzz::fuzz_arm_dump;
  if (target == "riscv_cpuinfo") return wafertop::fuzz::fuzz_riscv_cpuinfo;
  return wafertop::fuzz::fuzz_program;
}

class FuzzInput : public testing::TestWithParam<fuzz_case> {};

TEST_P(FuzzInput, RunsCleanly) {
  const fuzz_case& c = GetParam();
  std::string bytes = read_file(c.file);
  if (c.header >= 0) {
    const auto encoded = wafertop::fuzz::encode_dump(
        bytes, wafertop::fuzz::seed_headers()[static_cast<std::size_t>(c.header)]);
    ASSERT_TRUE(encoded) << c.file << " holds no CPUID row";
    bytes.assign(encoded->begin(), encoded->end());
  }
  entry_for(c.target)(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// GoogleTest wants unique names of letters, digits and underscores: a-b.dump for program with
// header 2 becomes program_a_b_dump_2. The directory is not part of the name, so one target cannot
// have the same file name in both corpus and regressions.
std::string case_name(const testing::TestParamInfo<fuzz_case>& info) {
  std::string name = info.param.target + "_" + info.param.file.filename().string();
  if (info.param.header >= 0) name += "_" + std::to_string(info.param.header);
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzInput, testing::ValuesIn(all_cases()), case_name);

// The encoding keeps what a dump says: rows shared by every processor and rows
// of one processor answer as in the dump; leaves outside it answer zeros.
TEST(FuzzEncoding, DumpRoundTrip) {
  const std::string dump =
      "# two processors\n"
      "CPU 0:\n"
      "  0x00000000 0x00: 0x0000000D 0x756E6547 0x6C65746E 0x49656E69\n"
      "  0x0000000B 0x01: 0x00000004 0x00000008 0x00000201 0x00000000\n"
      "  0xC0000000 0x00: 0x00000001 0x00000002 0x00000003 0x00000004\n"
      "CPU 1:\n"
      "  0x00000000 0x00: 0x0000000D 0x756E6547 0x6C65746E 0x49656E69\n"
      "  0x0000000B 0x01: 0x00000004 0x00000008 0x00000201 0x00000001\n"
      "  0x8000001E 0x00: 0x00000002 0x00000100 0x00000000 0x00000000\n";
  // Byte 0 of this header is 0, which alone would mean one processor; the two found below show
  // that encode_dump writes the count itself.
  const auto bytes = wafertop::fuzz::encode_dump(dump, {});
  ASSERT_TRUE(bytes);
  const auto in = wafertop::fuzz::decode_program_input(bytes->data(), bytes->size());
  ASSERT_EQ(in.processors.size(), 2u);
  for (const auto& cpu : in.processors)
    EXPECT_EQ(cpu.get(0, 0), (wafertop::cpuid_regs{0xD, 0x756E6547, 0x6C65746E, 0x49656E69}));
  EXPECT_EQ(in.processors[0].get(0xB, 1).edx, 0u);
  EXPECT_EQ(in.processors[1].get(0xB, 1).edx, 1u);
  EXPECT_EQ(in.processors[1].get(0x8000001E, 0).ebx, 0x100u);
  // Only CPU 1 has this row, so it must not have been written as a row for all.
  EXPECT_EQ(in.processors[0].get(0x8000001E, 0), wafertop::cpuid_regs{});
  EXPECT_EQ(in.processors[0].get(0xC0000000, 0), wafertop::cpuid_regs{});
  // Shared rows are written once: header, one row for leaf 0, one per
  // processor for leaf 0xB, one for leaf 0x8000001E.
  EXPECT_EQ(bytes->size(), wafertop::fuzz::HEADER_SIZE + 4 * wafertop::fuzz::ROW_SIZE);
}

TEST(FuzzEncoding, HeaderChoosesTheRun) {
  // 3 processors, refused binding 5 % 3 = 2, escapes, 100 columns, the custom
  // colours, both Intel logos, vendor forced to AMD.
  const uint8_t bytes[] = {2, 0x01 | 0x02 | 0x08, 5, 6, 100, 0, 3, 2};
  const auto in = wafertop::fuzz::decode_program_input(bytes, sizeof bytes);
  EXPECT_EQ(in.processors.size(), 3u);
  EXPECT_EQ(in.platform.refused_bindings, (std::set<int32_t>{2}));
  EXPECT_TRUE(in.platform.escape_processing);
  ASSERT_TRUE(in.platform.terminal);
  EXPECT_EQ(in.platform.terminal->width, 100);
  // The input ends with its header, so this answer comes from byte 7 alone, and on the last
  // processor too.
  EXPECT_EQ(in.processors[2].get(0, 0).ebx, 0x68747541u);  // "Auth"
  const std::vector<std::string> expected{"--verbose", "--logo-intel-new", "--logo-intel-old",
                                          "--color",
                                          "1,2,3:40,50,60:7,8,9:100,110,120:200,210,220"};
  EXPECT_EQ(in.common_args, expected);
  EXPECT_FALSE(in.no_color);
  EXPECT_FALSE(in.dumb_terminal);
  // Byte 6 is 4 | 8 = 12, which sets only the two environment bits; they become fields of the
  // result, not arguments.
  const uint8_t environment[] = {0, 0, 0, 0, 0, 0, 4 | 8, 0};
  const auto with_env = wafertop::fuzz::decode_program_input(environment, sizeof environment);
  EXPECT_TRUE(with_env.no_color);
  EXPECT_TRUE(with_env.dumb_terminal);
  EXPECT_TRUE(with_env.common_args.empty());
}

}  // namespace
