/*
 * Checks the text dump format in both directions, and the replay command line that names a dump.
 * parse_dump turns text into a recorded machine or an error that starts with the line at fault,
 * table_platform answers queries from that machine, and dump_body writes it back as text. Other
 * tests call read_whole_file with a byte bound and parse_replay_args with argument arrays built by
 * hand. Each test makes its own platform and error string, so none depends on the order they run
 * in.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dump_reader.hpp"
#include "platform/file_reading.hpp"
#include "platform/replay.hpp"
#include "platform/table_platform.hpp"

namespace wafertop {
namespace {

// The row ends in its own newline, so it can be put before or after another line by plain
// concatenation.
constexpr std::string_view ROW_OF_LEAF_0 =
    "  0x00000000 0x00: 0x00000001 0x00000000 0x00000000 0x00000000\n";

// The title, CPU name, column header and rule are neither rows nor processor lines, so the parser
// passes over them and pasted output needs no editing first.
TEST(DumpFormat, RawDumpOutputReplaysAsItStands) {
  const std::string text =
      "wafertop v0.99 (Linux x86_64 build)\n"
      "Some CPU\n\n"
      "  CPUID leaf sub   EAX        EBX        ECX        EDX       \n"
      "--------------------------------------------------------------\n"
      "CPU 0:\n"
      "  0x00000000 0x00: 0x0000000D 0x756E6547 0x6C65746E 0x49656E69\n"
      "  0x00000004 0x01: 0x00000001 0x00000002 0x00000003 0x00000004\n"
      "CPU 1:\n"
      "  0x0000000b 0x00: 0xabcdef01 0x00000002 0x00000003 0x00000004\n";
  std::string error;
  auto blocks = parse_dump(text, error);
  ASSERT_TRUE(blocks) << error;
  ASSERT_EQ(blocks->processors.size(), 2u);
  EXPECT_EQ(blocks->architecture, machine_architecture::x86_64);
  // The machine is moved out of the optional here, so checks on blocks have to come before this
  // line.
  table_platform p(std::move(*blocks));
  EXPECT_EQ(p.logical_processor_count(), 2);
  EXPECT_EQ(p.cpuid(0, 0).eax, 0xDu);
  EXPECT_EQ(p.cpuid(4, 1), (cpuid_regs{1, 2, 3, 4}));
  EXPECT_EQ(p.cpuid(4, 2), cpuid_regs{});    // absent rows answer zeros
  EXPECT_EQ(p.cpuid(0xB, 0), cpuid_regs{});  // processor 0 until bound
  ASSERT_TRUE(p.bind_to_processor(1));
  // The row is written as 0x0000000b and 0xabcdef01, which also shows that lower-case hex digits
  // are read.
  EXPECT_EQ(p.cpuid(0xB, 0).eax, 0xABCDEF01u);
  // Only processor 0 has a row for leaf 0. A miss on the bound processor is not looked up in
  // another one's table.
  EXPECT_EQ(p.cpuid(0, 0), cpuid_regs{});
  // Two processors have indexes 0 and 1, so 2 is refused, and the refusal leaves the earlier
  // binding to 1 in force.
  EXPECT_FALSE(p.bind_to_processor(2));
  EXPECT_EQ(p.current_processor(), 1);
}

TEST(TablePlatform, RecordsWhatWasAskedAndAbsent) {
  std::vector<cpuid_table> cpus(2);
  cpus[0].set(4, 0, {1, 0, 0, 0});
  cpus[1].set(4, 1, {2, 0, 0, 0});
  table_platform p(std::move(cpus));
  p.cpuid(4, 0);
  p.cpuid(4, 1);
  p.cpuid(4, 1);  // once in the record
  ASSERT_TRUE(p.bind_to_processor(1));
  p.cpuid(4, 0);
  p.cpuid(4, 1);
  // An entry reads processor, leaf, subleaf. Processor 0 has (4, 0) but not (4, 1), processor 1
  // the reverse, so each leaves one miss; the set holds the repeated query once.
  EXPECT_EQ(p.absent_queries(), (std::set<absent_query>{{0, 4, 1}, {1, 4, 0}}));

  std::vector<cpuid_table> one(1);
  one[0].set(7, 0, {3, 0, 0, 0});
  // With ignore_subleaf the subleaf counts as 0 in both the lookup and the record: (7, 5) finds
  // the row of (7, 0), and the miss on (0xD, 9) is noted as {0, 0xD, 0}.
  table_platform_options flat;
  flat.ignore_subleaf = true;
  table_platform q(std::move(one), flat);
  EXPECT_EQ(q.cpuid(7, 5).eax, 3u);
  q.cpuid(0xD, 9);
  EXPECT_EQ(q.absent_queries(), (std::set<absent_query>{{0, 0xD, 0}}));
}

// A leading row opens processor 0 without a processor line. The "CPU 0:" that follows continues
// that block instead of being out of order, which gives one processor with two rows; a second
// explicit "CPU 0:" is an error, as the next test shows.
TEST(DumpFormat, RowsBeforeAnyBlockBelongToProcessorZero) {
  std::string error;
  auto blocks = parse_dump(
      "  0x00000000 0x00: 0x00000001 0x00000000 0x00000000 0x00000000\n"
      "CPU 0:\n"
      "  0x00000001 0x00: 0x00000002 0x00000000 0x00000000 0x00000000\n",
      error);
  ASSERT_TRUE(blocks) << error;
  ASSERT_EQ(blocks->processors.size(), 1u);
  EXPECT_EQ(blocks->processors[0].cpuid.size(), 2u);
}

TEST(DumpFormat, MalformedDumps) {
  // Converted to std::string where it is joined to a literal, since a literal and a string_view
  // have no operator+.
  constexpr std::string_view ROW0 =
      "  0x00000000 0x00: 0x00000001 0x00000000 0x00000000 0x00000000\n";
  // Each text is paired with its full error, and lines count from 1. A register needs exactly
  // eight digits, which is how a row cut off at the end of the text is told from a whole one. A
  // leaf may have fewer than eight, as the 0x4 row of a later test has, but not nine.
  const std::pair<std::string, std::string> cases[] = {
      {"", "line 1: no CPUID rows found"},
      {"just text\n", "line 1: no CPUID rows found"},
      {"  0x00000000 0x00: 0x00000001 0x00000000 0x00000000\n",  // three registers
       "line 1: malformed CPUID row"},
      {"x\n  0x00000000 0x00: 0x00000001 0x00000000 0x00000000 0xZZ\n",  // not hex
       "line 2: malformed CPUID row"},
      {"  0x00000000 0x00 0x00000001 0x00000000 0x00000000 0x00000000\n",  // no colon
       "line 1: malformed CPUID row"},
      {"  0x000000000 0x00: 0x00000001 0x00000000 0x00000000 0x00000000\n",  // nine digits
       "line 1: malformed CPUID row"},
      {"CPU 1:\n" + std::string(ROW0), "line 1: processor 1 out of order (expected 0)"},
      {"CPU 0:\n" + std::string(ROW0) + "CPU 0:\n",
       "line 3: processor 0 out of order (expected 1)"},
      {"  0x00000000 0x00: 0x1 0x0 0x0 0x0\n", "line 1: malformed CPUID row"},  // short registers
      {"  0x00000000 0x00: 0x00000001 0x00000000 0x00000000 0x0000",            // cut off
       "line 1: malformed CPUID row"},
      {"CPU 0 :\n", "line 1: malformed processor line"},
      {"CPU x:\n", "line 1: malformed processor line"},
  };
  for (const auto& [text, reason] : cases) {
    // A new string for each case, so that a reason left by the case before cannot satisfy the
    // comparison.
    std::string error;
    EXPECT_FALSE(parse_dump(text, error)) << text;
    EXPECT_EQ(error, reason) << text;
  }
}

// Covers CRLF line ends, tabs in place of blanks, and a last row that ends with the text itself.
TEST(DumpFormat, LineEndsAndTheLastLineWithoutNewline) {
  const std::string text =
      "CPU 0:\r\n"
      "  0x00000000 0x00: 0x0000000D 0x756E6547 0x6C65746E 0x49656E69\r\n"
      "CPU 1:\n"
      "\t0x00000004 0x01:\t0x00000001 0x00000002 0x00000003 0x00000004";
  std::string error;
  auto blocks = parse_dump(text, error);
  ASSERT_TRUE(blocks) << error;
  ASSERT_EQ(blocks->processors.size(), 2u);
  EXPECT_EQ(blocks->processors[0].cpuid.get(0, 0).ebx, 0x756E6547u);
  // This row has no newline after it, so comparing all four registers shows that its last digits
  // were kept.
  EXPECT_EQ(blocks->processors[1].cpuid.get(4, 1), (cpuid_regs{1, 2, 3, 4}));
}

// The one line bound of every dump: a line of 1 MiB is read, a longer one is not.
TEST(DumpFormat, LinesAndProcessorsAreBounded) {
  const std::string row(ROW_OF_LEAF_0);
  std::string error;
  // The newline is not part of the measured length: exactly MAX_DUMP_LINE bytes pass as ordinary
  // text, and the row behind them keeps the dump from failing for want of rows.
  EXPECT_TRUE(parse_dump(std::string(MAX_DUMP_LINE, 'x') + "\n" + row, error)) << error;
  EXPECT_FALSE(parse_dump(row + std::string(MAX_DUMP_LINE + 1, 'x') + "\n" + row, error));
  EXPECT_EQ(error, "line 2: longer than 1048576 bytes");

  std::string many;
  for (std::size_t n = 0; n <= MAX_DUMP_PROCESSORS; ++n)
    many += "CPU " + std::to_string(n) + ":\n";
  EXPECT_FALSE(parse_dump(many, error));
  EXPECT_EQ(error, "line 65537: more than 65536 processors");
}

// The one writer of the format: each processor's rows in ascending (leaf,
// subleaf), then its clock lines; what it writes reads back as the same machine.
TEST(DumpFormat, TheMachineWritesAsItsRawDumpDoes) {
  std::string error;
  // The input has its rows out of order, a short leaf, lower-case digits and the clock lines
  // swapped, so a writer that merely echoed it would fail the comparison below.
  auto m = parse_dump(
      "CPU 0:\n"
      "  0x80000000 0x00: 0x80000008 0x00000000 0x00000000 0x00000000\n"
      "  0x4 0x1: 0x00000001 0x00000000 0x00000000 0x00000000\n"
      "  measured frequency: 3650 MHz\n"
      "  os max frequency: 5100000 kHz\n"
      "CPU 1:\n"
      "  0x00000004 0x100: 0xabcdef01 0x00000000 0x00000000 0x00000000\n",
      error);
  ASSERT_TRUE(m) << error;
  const std::string body = dump_body(*m);
  // A subleaf is padded to two digits but may be longer: 0x1 is written as 0x01, while 0x100 stays
  // as it is.
  EXPECT_EQ(body,
            "CPU 0:\n"
            "  0x00000004 0x01: 0x00000001 0x00000000 0x00000000 0x00000000\n"
            "  0x80000000 0x00: 0x80000008 0x00000000 0x00000000 0x00000000\n"
            "  os max frequency: 5100000 kHz\n"
            "  measured frequency: 3650 MHz\n"
            "CPU 1:\n"
            "  0x00000004 0x100: 0xABCDEF01 0x00000000 0x00000000 0x00000000\n");
  // m is known to hold a machine, so a failed parse could not equal it; this one line checks both
  // that the body parses and that nothing was lost.
  EXPECT_EQ(parse_dump(body, error), m);
}

TEST(DumpFormat, RowsInAnyOrderAndRepeatedRows) {
  std::string error;
  auto blocks = parse_dump(
      "  0x80000000 0x00: 0x80000008 0x00000000 0x00000000 0x00000000\n"
      "  0x00000004 0x01: 0x00000001 0x00000000 0x00000000 0x00000000\n"
      "  0x00000004 0x00: 0x00000002 0x00000000 0x00000000 0x00000000\n"
      "  0x00000004 0x01: 0x00000003 0x00000000 0x00000000 0x00000000\n",
      error);
  ASSERT_TRUE(blocks) << error;
  const cpuid_table& t = blocks->processors[0].cpuid;
  // Four rows leave three entries, because (4, 1) occurs twice and the later one overwrites the
  // earlier.
  EXPECT_EQ(t.size(), 3u);
  EXPECT_EQ(t.get(0x80000000, 0).eax, 0x80000008u);
  EXPECT_EQ(t.get(4, 0).eax, 2u);
  EXPECT_EQ(t.get(4, 1).eax, 3u);  // the last row read wins
}

TEST(FileReading, BoundedReads) {
  std::string error;
  // /dev/zero has no end and its reported size is 0, so the bound must be enforced on the bytes
  // read, not on the size the file system gives.
  EXPECT_FALSE(read_whole_file("/dev/zero", 1 << 20, error));
  EXPECT_EQ(error, "cannot read '/dev/zero': larger than 1048576 bytes");
  const auto text = read_whole_file(WAFERTOP_TEST_DATA_DIR "/intel-2c-no-smt.dump", 1 << 20, error);
  ASSERT_TRUE(text) << error;
  // rfind from position 0 can match only at the very start, so this asks whether the text begins
  // with the marker.
  EXPECT_EQ(text->rfind("# crafted", 0), 0u);
  // A file over its bound is an error, not a text cut to 100 bytes.
  EXPECT_FALSE(read_whole_file(WAFERTOP_TEST_DATA_DIR "/intel-2c-no-smt.dump", 100, error));
  EXPECT_FALSE(read_whole_file(WAFERTOP_TEST_DATA_DIR, 100, error));
  EXPECT_EQ(error, "cannot read '" WAFERTOP_TEST_DATA_DIR "': is a directory");
}

TEST(ReplayArgs, OptionsBeforeTheDump) {
  // argv holds pointers to writable char, which string literals do not convert to, hence the
  // arrays.
  char arg0[] = "wafertop-replay", a1[] = "--columns=80", a2[] = "--vt", a3[] = "--refuse-bind=3",
       a4[] = "cpu.dump", a5[] = "--debug";
  char* argv[] = {arg0, a1, a2, a3, a4, a5, nullptr};
  std::string error;
  auto inv = parse_replay_args(6, argv, error);
  ASSERT_TRUE(inv) << error;
  EXPECT_EQ(inv->dump_path, "cpu.dump");
  ASSERT_TRUE(inv->options.terminal);
  EXPECT_EQ(inv->options.terminal->width, 80);
  EXPECT_TRUE(inv->options.escape_processing);
  EXPECT_EQ(inv->options.refused_bindings.count(3), 1u);
  // Options for the replay end at the dump. "--debug" at index 5 comes after it and is left for
  // the program, so it is not rejected as unknown.
  EXPECT_EQ(inv->first_program_arg, 5);
}

TEST(ReplayArgs, ValuesAfterASpaceHelpAndVersion) {
  char arg0[] = "wafertop-replay", a1[] = "--columns", a2[] = "80", a3[] = "--refuse-bind",
       a4[] = "1", a5[] = "-", a6[] = "--raw";
  char* argv[] = {arg0, a1, a2, a3, a4, a5, a6, nullptr};
  std::string error;
  auto inv = parse_replay_args(7, argv, error);
  ASSERT_TRUE(inv) << error;
  EXPECT_EQ(inv->action, replay_action::run);
  // A lone dash is accepted as the dump's name and not taken for an option.
  EXPECT_EQ(inv->dump_path, "-");
  ASSERT_TRUE(inv->options.terminal);
  EXPECT_EQ(inv->options.terminal->width, 80);
  EXPECT_EQ(inv->options.refused_bindings.count(1), 1u);
  // Two options and their separate values fill indexes 1 to 4 and the dump is at 5, so the
  // program's words start at 6.
  EXPECT_EQ(inv->first_program_arg, 6);

  // These two need no dump: the array ends right after them, and an ordinary option in front does
  // not get in their way.
  for (const auto& [word, action] :
       {std::pair{"--help", replay_action::help}, std::pair{"--version", replay_action::version}}) {
    std::string opt = word;
    char vt[] = "--vt";
    char* args[] = {arg0, vt, opt.data(), nullptr};
    auto asked = parse_replay_args(3, args, error);
    ASSERT_TRUE(asked) << word;
    EXPECT_EQ(asked->action, action) << word;
  }
}

TEST(ReplayArgs, SmtOffAndTheEndOfTheOptions) {
  char arg0[] = "wafertop-replay", a1[] = "--smt-off", a2[] = "--", a3[] = "--odd.dump",
       a4[] = "--raw";
  char* argv[] = {arg0, a1, a2, a3, a4, nullptr};
  std::string error;
  auto inv = parse_replay_args(5, argv, error);
  ASSERT_TRUE(inv) << error;
  EXPECT_EQ(inv->action, replay_action::run);
  EXPECT_TRUE(inv->options.smt_off);
  EXPECT_EQ(inv->dump_path, "--odd.dump");
  // "--" is consumed as well: the option, the end mark and the dump take indexes 1 to 3, which
  // leaves "--raw" at 4.
  EXPECT_EQ(inv->first_program_arg, 4);

  // After "--" even "--help" is the dump; "--" alone leaves no dump.
  char help[] = "--help";
  char* named_help[] = {arg0, a2, help, nullptr};
  inv = parse_replay_args(3, named_help, error);
  ASSERT_TRUE(inv) << error;
  EXPECT_EQ(inv->action, replay_action::run);
  EXPECT_EQ(inv->dump_path, "--help");
  EXPECT_FALSE(inv->options.smt_off);
  char* only_end[] = {arg0, a2, nullptr};
  EXPECT_FALSE(parse_replay_args(2, only_end, error));
  EXPECT_EQ(error, REPLAY_USAGE);
}

TEST(ReplayArgs, BadOptions) {
  const char* cases[] = {"--columns=0",
                         "--columns=-4",
                         "--columns=12x",
                         "--columns=",
                         "--refuse-bind=",
                         "--refuse-bind=-1",
                         "--columns",
                         "--colour=3",
                         "--vt=1",
                         "--smt-off=1",
                         "---"};
  // A usable dump name follows each bad word, so a missing dump is not what fails. A bare
  // "--columns" takes "cpu.dump" as its value, and that is no number.
  for (const char* bad : cases) {
    char arg0[] = "wafertop-replay", dump[] = "cpu.dump";
    std::string opt = bad;
    char* argv[] = {arg0, opt.data(), dump, nullptr};
    std::string error;
    EXPECT_FALSE(parse_replay_args(3, argv, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  char arg0[] = "wafertop-replay";
  char* argv[] = {arg0, nullptr};
  std::string error;
  // Without a word after the program's name there is no dump to replay, which is an error and not
  // a request for help.
  EXPECT_FALSE(parse_replay_args(1, argv, error));
}

}  // namespace
}  // namespace wafertop
