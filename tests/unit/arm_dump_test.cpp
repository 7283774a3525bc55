/*
 * Tests the text dump of an AArch64 Linux machine from parsing through to replay. Dump text goes
 * through parse_dump into a recorded_machine; dump_body writes that machine back as text, and a
 * table_platform built on it answers the program's hardware queries. The small helpers at the top
 * parse with a reported error and look files up across the system's table and the processors'
 * tables. Later tests lean on the same two-core dump, so its values appear both as parsed fields
 * and as platform answers. Tests on downloaded fixtures depend on a directory that may be absent,
 * while the others use the test data or strings built in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/dump_reader.hpp"
#include "platform/dump_text.hpp"
#include "platform/replay.hpp"
#include "platform/table_platform.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

namespace wafertop {
namespace {

using namespace std::string_literals;

constexpr std::string_view HEAD =
    "wafertop v0.99 (Linux aarch64 build)\n"
    "A machine\n"
    "\n"
    "  register or file                     value\n"
    "-----------------------------------------------------------------\n";

// A failed parse is reported with its reason but does not stop the test: the caller gets an empty
// machine. A test that then indexes processors needs its own ASSERT on the count if it may run on
// a dump that fails to parse.
recorded_machine parsed(const std::string& text) {
  std::string error;
  std::optional<recorded_machine> dump = parse_dump(text, error);
  EXPECT_TRUE(dump) << error;
  return dump.value_or(recorded_machine{});
}

// The file's bytes as the replay reads them, wherever the dump keeps it.
std::string file_of(const recorded_machine& d, const std::string& path) {
  // System files are searched first, then the blocks in order. The result does not tell which
  // table held the path, so a test that cares must look in that table itself.
  if (const auto it = d.system_files.find(path); it != d.system_files.end())
    return std::string(it->second);
  for (const recorded_processor& p : d.processors)
    if (const auto it = p.files.find(path); it != p.files.end()) return std::string(it->second);
  // A marker instead of an empty string, so that a missing file cannot pass for one with no
  // content.
  return "<absent>";
}

// Adds the system's table and each block's table, so a file lost or stored in both shows up as a
// wrong total.
std::size_t file_count(const recorded_machine& d) {
  std::size_t n = d.system_files.size();
  for (const recorded_processor& p : d.processors)
    n += p.files.size();
  return n;
}

// What one real dump must yield. A null path means more than "nothing to compare": the dump must
// then hold no files at all.
struct fixture_facts {
  const char* dump;
  std::size_t processors;
  std::size_t last_system_cpu;
  uint64_t midr0;  // 0: no register rows
  const char* path;
  std::string content;
};

// The content with a NUL inside needs the s suffix: as a plain literal it would end at the NUL and
// compare only the first four bytes, "0-3" and its newline, of six.
const fixture_facts FIXTURES[] = {
    {"aarch64-pixel-8.dump", 9, 8, 0, "/sys/devices/system/cpu/online", "0-8\n"},
    {"aarch64-kunpeng-920-2s.dump", 128, 127, 0,
     "/sys/devices/system/cpu/cpu0/topology/cluster_cpus_list", "0-3\n\0\n"s},
    {"aarch64-nvidia-gb10.dump", 20, 19, 0,
     "/sys/devices/system/cpu/cpu19/regs/identification/midr_el1", "0x00000000410fd851\n"},
    {"aarch64-neoverse-n2-regs.dump", 4, 3, 0x410FD493, nullptr, ""},
};

TEST(ArmDump, RealDumpsParse) {
  for (const fixture_facts& f : FIXTURES) {
    SCOPED_TRACE(f.dump);
    const std::string path = test::aarch64_fixture(f.dump);
    // GTEST_SKIP returns from the whole test, so the first fixture that is missing also leaves the
    // ones after it unchecked.
    if (path.empty())
      GTEST_SKIP() << f.dump << " not found in " WAFERTOP_AARCH64_FIXTURES_DIR
                   << " (set WAFERTOP_AARCH64_FIXTURES_DIR)";
    const recorded_machine d = parsed(test::read_file(path));
    EXPECT_EQ(d.architecture, machine_architecture::aarch64);
    // Must be an ASSERT, since back() and processors[0] below need at least one block.
    ASSERT_EQ(d.processors.size(), f.processors);
    EXPECT_EQ(d.processors.back().system_cpu, f.last_system_cpu);
    if (f.midr0 != 0) {
      EXPECT_EQ(d.processors[0].arm_registers[ARM_MIDR_EL1], f.midr0);
    } else {
      // A register without a row is an empty optional, which differs from a register recorded as
      // zero.
      EXPECT_FALSE(d.processors[0].arm_registers[ARM_MIDR_EL1]);
    }
    if (f.path != nullptr) {
      EXPECT_EQ(file_of(d, f.path), f.content);
    } else {
      EXPECT_EQ(file_count(d), 0u);
    }
  }
}

TEST(ArmDump, FixtureValuesOfTheGb10) {
  WAFERTOP_REQUIRE_AARCH64_FIXTURE(path, "aarch64-nvidia-gb10.dump");
  const recorded_machine d = parsed(test::read_file(path));
  // The two masks are compared in the order the hwcap line gives them.
  EXPECT_EQ(d.hwcaps, (arm_hwcaps{0xEFFFFFFF, 0x801AF3FF}));
  // cpu0 is an A725, cpu5 an X925, as their regs files say.
  EXPECT_EQ(file_of(d, "/sys/devices/system/cpu/cpu0/regs/identification/midr_el1"),
            "0x00000000410fd871\n");
  EXPECT_EQ(file_of(d, "/sys/devices/system/cpu/cpu5/regs/identification/midr_el1"),
            "0x00000000410fd851\n");
  // Fourteen bytes are exactly the first line: nine letters, a tab, a colon, a blank, the digit
  // and the newline.
  EXPECT_EQ(file_of(d, "/proc/cpuinfo").substr(0, 14), "processor\t: 0\n");
}

TEST(ArmDump, OwnDumpEveryKindOfLine) {
  const recorded_machine d = parsed(test::read_file(test::test_data("aarch64/two-cores.dump")));
  ASSERT_EQ(d.processors.size(), 2u);
  // The blocks are numbered 0 and 1 in the dump, but their files lie in the directories of cpu2
  // and cpu3. system_cpu carries the system's number, processors the dump's order.
  EXPECT_EQ(d.processors[0].system_cpu, 2u);
  EXPECT_EQ(d.processors[1].system_cpu, 3u);
  EXPECT_EQ(d.processors[0].arm_registers[ARM_MIDR_EL1], 0x410FD0C1u);  // lower case digits
  EXPECT_EQ(d.processors[1].arm_registers[ARM_MIDR_EL1], 0x410FD0C1u);
  EXPECT_EQ(d.processors[0].arm_registers[ARM_ID_AA64PFR0_EL1], 0x1100000010112222u);
  // The row stands in block 0 alone; a block does not inherit registers from the one before it.
  EXPECT_FALSE(d.processors[1].arm_registers[ARM_ID_AA64PFR0_EL1]);
  EXPECT_EQ(d.processors[0].clocks.measured_mhz, 2600u);
  EXPECT_FALSE(d.processors[1].clocks.measured_mhz);
  EXPECT_EQ(d.hwcaps, (arm_hwcaps{0x400802, 0x800002}));
  EXPECT_EQ(d.sve_vl_bytes, 32u);
  EXPECT_FALSE(d.sme_vl_bytes);
  // The tab and the trailing blank must survive, so the version is stored as read and not trimmed.
  EXPECT_EQ(d.smbios_processor_version, "Test\tCore ");
  EXPECT_EQ(file_of(d, "/proc/device-tree/model"), "Test Board\0\n"s);
  // A file line with nothing after its path reads as a single newline, because the reader ends the
  // content of a file with one.
  EXPECT_EQ(file_of(d, "/sys/devices/system/cpu/cpu3/topology/empty"), "\n");
  EXPECT_EQ(file_count(d), 9u);
  // file_of would find this path in any table, so the block's own table is asked: a cpu3 file
  // belongs to the block of cpu3.
  EXPECT_EQ(d.processors[1].files.count("/sys/devices/system/cpu/cpu3/topology/empty"), 1u);
}

// The one writer of the format: what it writes reads back as the same machine,
// registers first, then the other lines, then the files in byte order of their
// paths, whatever order the dump it was read from had.
TEST(ArmDump, TheMachineWritesInTheFormatsOrder) {
  const recorded_machine d = parsed(test::read_file(test::test_data("aarch64/two-cores.dump")));
  const std::string body = dump_body(d);
  // Equal machines show that nothing is lost on the way out and back.
  EXPECT_EQ(parsed(body), d);
  // Equal text shows more: writing is a fixed point, so a second dump of the same machine differs
  // in no byte.
  EXPECT_EQ(dump_body(parsed(body)), body);
  const std::size_t block = body.find("CPU 1:\n");
  ASSERT_NE(block, std::string::npos);
  // Searching from the second block on keeps the rows and files of CPU 0 from satisfying the order
  // checks below.
  const std::string cpu1 = body.substr(block);
  EXPECT_LT(cpu1.find("  MIDR_EL1: 0x00000000410FD0C1\n"), cpu1.find("  file "));
  EXPECT_LT(cpu1.find("/topology/core_id"), cpu1.find("/topology/empty"));
  // Both masks are written with sixteen digits, zero padded, and hwcap comes directly after the
  // system: line here. No architecture line appears, as aarch64 is the default.
  EXPECT_TRUE(body.starts_with("system:\n  hwcap: 0x0000000000400802 0x0000000000800002\n"))
      << body;
}

// A reader takes the files in any order; the table keeps them in byte order of
// their paths, the first of a path, whatever order they were added in.
TEST(ArmDump, FilesInAnyOrder) {
  // "/b" is added twice and must end up as one entry between "/a" and "/c".
  recorded_files added_last_first;
  for (const char* path : {"/c", "/b", "/a", "/b"})
    added_last_first.emplace(path, path);
  EXPECT_EQ(added_last_first, (recorded_files{{"/a", "/a"}, {"/b", "/b"}, {"/c", "/c"}}));
  // A repeated path is refused with a false result, and the next check shows the first content
  // still in place. Here the contents differ, which the "/b" pair above could not show.
  EXPECT_FALSE(added_last_first.emplace("/a", "again"));
  EXPECT_EQ(added_last_first.find("/a")->second, "/a");
  EXPECT_EQ(added_last_first.find("/d"), added_last_first.end());
  // Equality covers the contents, not just the paths: only the value of "/b" differs here.
  EXPECT_NE(added_last_first, (recorded_files{{"/a", "/a"}, {"/b", "/x"}, {"/c", "/c"}}));

  std::string forward = "system:\nCPU 0:\n";
  std::string backward = forward;
  // Starting at 100 gives all the names three digits, so byte order and numeric order agree.
  // Forward runs from f100 to f139, backward from f139 to f100.
  for (int j = 0; j < 40; ++j) {
    forward += "  file /sys/devices/system/cpu/cpu0/f" + std::to_string(100 + j) + ": x\n";
    backward += "  file /sys/devices/system/cpu/cpu0/f" + std::to_string(139 - j) + ": x\n";
  }
  EXPECT_EQ(parsed(forward), parsed(backward));
  // The forward text is already in the writer's order, so even the reversed dump must be written
  // as exactly that text.
  EXPECT_EQ(dump_body(parsed(backward)), forward);
}

TEST(ArmDump, CarriageReturnsEndLinesAndTheLastLineNeedsNoNewline) {
  // In the line of /a, the escaped \x0D is content and the raw carriage return after it is part of
  // the line end. Only the raw one may be dropped, which leaves x, a carriage return and the final
  // newline. The last line has no newline and ends in a blank.
  const recorded_machine d = parsed(std::string(HEAD) +
                                    "system:\r\n  file /a: x\\x0D\r\nCPU 0:\r\n"
                                    "  MIDR_EL1: 0x0000000000000001\r\n"
                                    "  file /sys/devices/system/cpu/cpu0/x: y ");
  EXPECT_EQ(file_of(d, "/a"), "x\r\n");
  EXPECT_EQ(file_of(d, "/sys/devices/system/cpu/cpu0/x"), "y \n");  // nothing trimmed
  EXPECT_EQ(d.processors[0].arm_registers[ARM_MIDR_EL1], 1u);
}

// Checks the exact message and line number, so a change in the order of the reader's checks can
// show up here as a different reason for the same input.
TEST(ArmDump, MalformedDumpsSayWhy) {
  struct bad {
    std::string body;  // after the head's five lines
    std::string reason;
  };
  const std::string cpu0 = "CPU 0:\n";
  const std::string midr = "  MIDR_EL1: 0x0000000000000001\n";
  const bad cases[] = {
      {"system:\n", "line 6: no processor block found"},
      {"system:\nsystem:\n", "line 7: second system: line"},
      {"  MIDR_EL1: 0x0000000000000001\nsystem:\n" + cpu0, "line 6: a register row before system:"},
      {"  file /a: b\nsystem:\n", "line 6: a file line before system:"},
      {"CPU 0:\nsystem:\n", "line 6: a processor block before system:"},
      {"  0x00000000 0x00: 0x00000001 0x00000000 0x00000000 0x00000000\nsystem:\n",
       "line 6: an x86 CPUID row before system:"},
      {"system:\n" + cpu0 + "  0x00000000 0x00: 0x00000001 0x00000000 0x00000000 0x00000000\n",
       "line 8: x86 CPUID row in a dump with a system: line"},
      {"system:\n" + midr, "line 7: register row outside a processor block"},
      {"system:\n  measured frequency: 10 MHz\n",
       "line 7: measured frequency line outside a processor block"},
      {"system:\n" + cpu0 + "  hwcap: 0x0000000000000001 0x0000000000000000\n",
       "line 8: hwcap line outside system:"},
      {"system:\n" + cpu0 + midr + midr, "line 9: register MIDR_EL1 given twice"},
      // One architecture's rows in another's dump.
      {"system:\n" + cpu0 + "  hwprobe 0: 0x0000000000000489\n",
       "line 8: register row of another architecture in a dump of aarch64"},
      {"system:\n  architecture: riscv64\n" + cpu0 + midr,
       "line 9: register row of another architecture in a dump of riscv64"},
      {"system:\n" + cpu0 + "  vlenb: 32 bytes\n", "line 8: vlenb line in a dump of aarch64"},
      {"system:\n" + cpu0 + "  MIDR_EL1: 0x00000001\n", "line 8: malformed register row"},
      {"system:\n" + cpu0 + "  MIDR_EL1: 0x00000000000000001\n", "line 8: malformed register row"},
      {"system:\n" + cpu0 + "  MIDR_EL1: 0x000000000000000G\n", "line 8: malformed register row"},
      {"system:\n" + cpu0 + "  MIDR_EL1: 0x0000000000000001 2\n", "line 8: malformed register row"},
      {"system:\n  hwcap: 0x0000000000000001\n", "line 7: malformed hwcap line"},
      {"system:\n  hwcap: 0x0000000000000001 0x0000000000000000\n"
       "  hwcap: 0x0000000000000001 0x0000000000000000\n",
       "line 8: second hwcap line"},
      {"system:\n  sve vector length: 0 bytes\n", "line 7: malformed sve vector length line"},
      {"system:\n  sme vector length: 16\n", "line 7: malformed sme vector length line"},
      {"system:\n  smbios processor version: a\\q\n",
       "line 7: malformed smbios processor version line"},
      {"system:\n  file /a: b\\q\n", "line 7: malformed escape in a file's content"},
      {"system:\n  file /a: b\\\n", "line 7: malformed escape in a file's content"},
      {"system:\n  file /a: b\\x4\n", "line 7: malformed escape in a file's content"},
      {"system:\n  file a: b\n", "line 7: malformed file line"},
      {"system:\n  file /a b\n", "line 7: malformed file line"},
      {"system:\n  file /a: b\n  file /a: c\n", "line 8: file given twice"},
      {"system:\n  file /sys/devices/system/cpu/cpu0/a: b\n" + cpu0 +
           "  file /sys/devices/system/cpu/cpu0/a: c\n",
       "line 9: file given twice"},
      {"system:\n" + cpu0 + "  file /proc/cpuinfo: x\n",
       "line 8: file outside /sys/devices/system/cpu/cpuK/ in a processor block (the system's "
       "files stand under system:)"},
      {"system:\n" + cpu0 + "  file /sys/devices/system/cpu/cpu1/a: x\n" +
           "  file /sys/devices/system/cpu/cpu2/a: x\n",
       "line 9: file of cpu2 in the block of cpu1"},
      {"system:\n" + cpu0 + "  file /sys/devices/system/cpu/cpu1/a: x\nCPU 1:\n",
       "line 9: CPU 1: and CPU 0: are both cpu1"},
      {"system:\n" + cpu0 + "CPU 1:\n  file /sys/devices/system/cpu/cpu0/a: x\n",
       "line 9: CPU 1: and CPU 0: are both cpu0"},
      {"system:\nCPU 1:\n", "line 7: processor 1 out of order (expected 0)"},
      {"system:\n" + cpu0 + cpu0, "line 8: processor 0 out of order (expected 1)"},
      {"system:\nCPU x:\n", "line 7: malformed processor line"},
      {"system:\nCPU -1:\n", "line 7: malformed processor line"},
      {"system:\n" + cpu0 + "  measured frequency: 0 MHz\n", "line 8: malformed frequency line"},
      {"system:\n  architecture: vax\n", "line 7: unknown architecture 'vax'"},
      {"system:\n  hwcap: 0x0000000000000001 0x0000000000000000\n  architecture: aarch64\n",
       "line 8: architecture line after other lines of system:"},
      {"system:\n" + cpu0 + "  architecture: aarch64\n",
       "line 8: architecture line outside system:"},
  };
  for (const bad& c : cases) {
    // A fresh string for each case, so that a message left by the case before cannot match.
    std::string error;
    EXPECT_FALSE(parse_dump(std::string(HEAD) + c.body, error)) << c.body;
    EXPECT_EQ(error, c.reason) << c.body;
  }
}

// The kind comes first: a system: line anywhere makes the dump one of the Linux
// kind, which its own reader explains from its first line on, whatever the
// x86 reader would have said of it.
TEST(ArmDump, TheKindIsDecidedBeforeAnyLineIsExplained) {
  // An ARM register row does not decide the kind. Without a system: line the dump counts as x86.
  EXPECT_EQ(kind_of_dump("CPU 0:\n  MIDR_EL1: 0x0000000000000001\n"), dump_kind::x86_cpuid);
  // The line need not come first, and blanks and a carriage return around it do not matter. Text
  // after the colon does: "system: x" in the next check is no system: line.
  EXPECT_EQ(kind_of_dump("x\r\n \tsystem: \r\n"), dump_kind::linux_system);
  EXPECT_EQ(kind_of_dump("  system: x\n"), dump_kind::x86_cpuid);
  const std::string long_line(2000, 'x');
  std::string error;
  EXPECT_FALSE(parse_dump(std::string(HEAD) + "  file /proc/cpuinfo: x\n" + long_line +
                              "\n  0x1 0x0: 0x1\nsystem:\nCPU 0:\n",
                          error));
  // The first wrong line is the one explained, though the system: line that settles the kind comes
  // three lines after it.
  EXPECT_EQ(error, "line 6: a file line before system:");
  // An explicit architecture line of the default architecture reads as none.
  const recorded_machine named =
      parsed(std::string(HEAD) + "system:\n  architecture: aarch64\nCPU 0:\n");
  EXPECT_EQ(named.architecture, machine_architecture::aarch64);
  // The writer leaves out the default architecture, so naming it and omitting it give the same
  // text.
  EXPECT_EQ(dump_body(named), "system:\nCPU 0:\n");
}

TEST(ArmDump, LinesAndProcessorsAreBounded) {
  const std::string head = std::string(HEAD) + "system:\n  file /a: ";
  // "  file /a: " is 11 bytes, so the content fills the line up to MAX_DUMP_LINE exactly, with the
  // newline not counted. The limit itself is accepted; one byte more is refused.
  const std::string longest(MAX_DUMP_LINE - std::string_view("  file /a: ").size(), 'x');
  std::string error;
  EXPECT_TRUE(parse_dump(head + longest + "\nCPU 0:\n", error)) << error;
  // The carriage return before the newline counts.
  EXPECT_FALSE(parse_dump(head + longest + "\r\nCPU 0:\n", error));
  // Five head lines and system: come first, so the long line is the seventh.
  EXPECT_EQ(error, "line 7: longer than 1048576 bytes");

  std::string many = "system:\n";
  for (std::size_t n = 0; n <= MAX_DUMP_PROCESSORS; ++n)
    many += "CPU " + std::to_string(n) + ":\n";
  EXPECT_FALSE(parse_dump(many, error));
  EXPECT_EQ(error, "line 65538: more than 65536 processors");
}

// The number counts only when digits follow "cpu" directly and a slash follows the digits.
TEST(ArmDump, ProcessorDirectories) {
  EXPECT_EQ(processor_directory_of("/sys/devices/system/cpu/cpu12/cache/index0/size"), 12u);
  EXPECT_EQ(processor_directory_of("/sys/devices/system/cpu/cpu0/x"), 0u);
  // In turn: letters after "cpu", no slash after the number, a leading zero, no digits, a number
  // too large to hold, and another directory. The leading zero must be refused, or cpu01 and cpu1
  // would name the same processor.
  for (const char* other :
       {"/sys/devices/system/cpu/cpufreq/policy0/x", "/sys/devices/system/cpu/cpu1",
        "/sys/devices/system/cpu/cpu01/x", "/sys/devices/system/cpu/cpu/x",
        "/sys/devices/system/cpu/cpu99999999999999999999999/x", "/proc/cpuinfo"})
    EXPECT_FALSE(processor_directory_of(other)) << other;
}

// Every byte value, blanks and newlines where they are hardest to keep.
TEST(ArmDumpEscape, RoundTripOfHostileBytes) {
  // Built byte by byte, since the string has to hold the NUL and the values above 0x7F as well.
  std::string all;
  for (int c = 0; c < 256; ++c)
    all += static_cast<char>(c);
  const std::string cases[] = {
      "",      "\n",  "\n\n",     " ", "a ",        "a  \n", "\\",       "\\n",
      "\\x41", "\0"s, "0-3\n\0"s, all, all + " \n", "\t",    "line\r\n", "ends in a blank \\ ",
  };
  for (const std::string& bytes : cases) {
    const std::string escaped = escape_file_content(bytes);
    for (const char ch : escaped) {
      const auto c = static_cast<unsigned char>(ch);
      // The unsigned copy matters: where char is signed, bytes above 0x7F would be negative and
      // fail the lower bound instead of the upper one.
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << escaped;
    }
    // A blank at the very end has to be escaped, so that the end of the content is visible in the
    // line.
    EXPECT_FALSE(!escaped.empty() && escaped.back() == ' ') << escaped;
    // Escaping drops one final newline and no more: "\n\n" is stored as one newline, and both ""
    // and "\n" as nothing.
    const std::string stored =
        !bytes.empty() && bytes.back() == '\n' ? bytes.substr(0, bytes.size() - 1) : bytes;
    EXPECT_EQ(unescape_file_content(escaped), stored) << escaped;
    // And through a dump's line.
    const recorded_machine d =
        parsed(std::string(HEAD) + "system:\n" + file_line("/f", bytes) + "\nCPU 0:\n");
    // The reader puts the newline back whether or not the bytes had one. Content that ends in a
    // newline therefore returns unchanged, while "a " comes back with a newline added.
    EXPECT_EQ(file_of(d, "/f"), stored + "\n") << escaped;
  }
  // Backslash, tab and NUL have short escapes; the other unprintable bytes take two upper case hex
  // digits. The final newline is dropped first, which leaves the blank last, hence its \x20.
  EXPECT_EQ(escape_file_content("a\\b\tc\0d\x1f\x7f\xff \n"s),
            "a\\\\b\\tc\\0d\\x1F\\x7F\\xFF\\x20");
  // Empty content leaves no blank after the colon, so the line does not end in one.
  EXPECT_EQ(file_line("/p", "\n"), "  file /p:");
  EXPECT_EQ(file_line("/p", "0-3\n"), "  file /p: 0-3");
  // The writer uses upper case digits, but the reader takes both cases: 0x4A is J either way.
  EXPECT_EQ(unescape_file_content("\\x4a\\x4A"), "JJ");
}

// Builds a new platform on each call, so bindings and read counters start afresh.
table_platform own_platform(table_platform_options options = {}) {
  return table_platform(parsed(test::read_file(test::test_data("aarch64/two-cores.dump"))),
                        std::move(options));
}

// Processor numbers here are positions of blocks in the dump, 0 and 1, and register reads answer
// from the block currently bound.
TEST(ArmTablePlatform, AnswersFromTheCurrentBlock) {
  table_platform_options options;
  options.refused_bindings = {1};
  options.terminal = terminal_size{90, 30};
  table_platform p = own_platform(options);
  EXPECT_EQ(p.architecture(), machine_architecture::aarch64);
  EXPECT_EQ(p.logical_processor_count(), 2);
  EXPECT_EQ(p.cpuid(0, 0), cpuid_regs{});
  EXPECT_EQ(p.read_arm_register(ARM_ID_AA64PFR0_EL1), 0x1100000010112222u);
  EXPECT_FALSE(p.bind_to_processor(1));  // refused
  EXPECT_FALSE(p.bind_to_processor(2));  // out of range
  EXPECT_FALSE(p.bind_to_processor(-1));
  // None of the three failed bindings may move the current processor, so register reads still
  // answer from block 0.
  EXPECT_EQ(p.current_processor(), 0);
  EXPECT_EQ(p.read_arm_register(ARM_MIDR_EL1), 0x410FD0C1u);
  EXPECT_EQ(p.system_cpu_id(0), 2u);
  EXPECT_EQ(p.system_cpu_id(1), 3u);
  EXPECT_FALSE(p.system_cpu_id(2));
  EXPECT_EQ(p.measure_frequency_mhz(0), 2600u);
  EXPECT_FALSE(p.measure_frequency_mhz(1));
  // A number beyond the last block gives an empty answer, the same as a block without a frequency
  // line.
  EXPECT_FALSE(p.measure_frequency_mhz(5));
  EXPECT_EQ(p.get_terminal_size()->width, 90);
  EXPECT_FALSE(p.enable_escape_processing());

  // A second platform with default options refuses no binding, so block 1 can be reached.
  table_platform q = own_platform();
  ASSERT_TRUE(q.bind_to_processor(1));
  EXPECT_EQ(q.current_processor(), 1);
  EXPECT_FALSE(q.read_arm_register(ARM_ID_AA64PFR0_EL1));  // no row in block 1
  // The read that found no row still counts as a register read, so the counter measures questions
  // asked and not answers found.
  EXPECT_EQ(q.bind_count(), 1u);
  EXPECT_EQ(q.register_read_count(), 1u);
}

TEST(ArmTablePlatform, SystemFactsAndFiles) {
  table_platform p = own_platform();
  EXPECT_EQ(p.hwcaps(), (arm_hwcaps{0x400802, 0x800002}));
  EXPECT_EQ(p.sve_vector_length(), 32u);
  EXPECT_FALSE(p.sme_vector_length());
  EXPECT_EQ(p.smbios_processor_version(), "Test\tCore ");
  // The count comes from the recorded online file, not from the blocks: the dump has two blocks
  // but eight processors online.
  EXPECT_EQ(p.online_processor_count(), 8);  // "0-7"
  EXPECT_TRUE(p.smt_switched_off());         // active 0, control off
  EXPECT_EQ(p.read_system_file("/sys/devices/system/cpu/cpu2/topology/core_id"), "2\n");
  EXPECT_EQ(p.read_system_file("/sys/devices/system/cpu/cpu3/topology/empty"), "\n");
  EXPECT_FALSE(p.read_system_file("/sys/devices/system/cpu/cpu4/topology/core_id"));
  // Paths are matched whole. The dump has /proc/device-tree/model, but its directory is not a
  // file.
  EXPECT_FALSE(p.read_system_file("/proc/device-tree"));
  // The log keeps the order of the calls and includes the two reads that found nothing.
  EXPECT_EQ(p.files_read(),
            (std::vector<std::string>{"/sys/devices/system/cpu/cpu2/topology/core_id",
                                      "/sys/devices/system/cpu/cpu3/topology/empty",
                                      "/sys/devices/system/cpu/cpu4/topology/core_id",
                                      "/proc/device-tree"}));
  EXPECT_EQ(p.file_read_count(), 4u);  // the platform's own reads are not counted
}

TEST(ArmTablePlatform, OnlineCountAndSmtWithoutTheirFiles) {
  struct variant {
    std::string system_lines;
    int32_t online;
    bool smt_off;
  };
  // Each dump has one block, and without a usable online list the count is 1. "0-3,8" is a range
  // of four and a single one, so 5. For SMT, active 0 means switched off unless control says
  // notsupported; active 1 or no file at all means it is not.
  const variant cases[] = {
      {"", 1, false},
      {"  file /sys/devices/system/cpu/online: 0-3,8\n", 5, false},
      {"  file /sys/devices/system/cpu/online: nonsense\n", 1, false},
      {"  file /sys/devices/system/cpu/smt/active: 0\n", 1, true},
      {"  file /sys/devices/system/cpu/smt/active: 0\n"
       "  file /sys/devices/system/cpu/smt/control: notsupported\n",
       1, false},
      {"  file /sys/devices/system/cpu/smt/active: 1\n", 1, false},
  };
  for (const variant& v : cases) {
    table_platform p(parsed(std::string(HEAD) + "system:\n" + v.system_lines + "CPU 0:\n"));
    EXPECT_EQ(p.online_processor_count(), v.online) << v.system_lines;
    EXPECT_EQ(p.smt_switched_off(), v.smt_off) << v.system_lines;
    // The online and smt files are consulted inside the platform, and such lookups must stay out
    // of the count of the program's reads.
    EXPECT_EQ(p.file_read_count(), 0u);
  }
}

// Goes through the same entry as a replay, with the path and options packed into an invocation, so
// that the choice between the two kinds of dump is covered as well.
std::unique_ptr<platform> load(const std::string& path, table_platform_options options,
                               std::string& error) {
  replay_invocation inv;
  inv.dump_path = path;
  inv.options = std::move(options);
  return load_replay_platform(inv, error);
}

TEST(ReplayLoad, EitherKindOfDump) {
  std::string error;
  const auto x86 = load(test::test_data("amd-epyc-milan-kvm-15vcpu.dump"), {}, error);
  ASSERT_TRUE(x86) << error;
  EXPECT_EQ(x86->architecture(), machine_architecture::x86_64);
  EXPECT_EQ(x86->logical_processor_count(), 15);

  const auto arm = load(test::test_data("aarch64/two-cores.dump"), {}, error);
  ASSERT_TRUE(arm) << error;
  EXPECT_EQ(arm->architecture(), machine_architecture::aarch64);
  EXPECT_EQ(arm->logical_processor_count(), 2);
  EXPECT_EQ(arm->read_system_file("/proc/device-tree/model"), "Test Board\0\n"s);

  // The x86 options have nothing to act on in an AArch64 dump.
  for (const bool online : {true, false}) {
    // New options on each turn, so that each option is refused by itself and not only in company
    // with the other.
    table_platform_options x86_only;
    if (online) {
      x86_only.online_processors = 4;
    } else {
      x86_only.smt_off = true;
    }
    EXPECT_FALSE(load(test::test_data("aarch64/two-cores.dump"), x86_only, error));
    EXPECT_EQ(error, test::test_data("aarch64/two-cores.dump") +
                         ": --online and --smt-off act on x86 dumps only");
  }
}

}  // namespace
}  // namespace wafertop
