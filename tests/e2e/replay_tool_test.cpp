/*
 * Runs the replay tool on sound, broken and oversized dumps and checks the exit status together
 * with both output streams. Status 2 is the tool's own refusal of an option or a dump, while
 * status 1 comes from the replayed program. Where the wording of a refusal matters, the run goes
 * through reason(), which first checks the shape of the failure and then hands back the message
 * alone. Made-up dumps are written by write_temp and removed by the test that asked for them.
 * Tests of equivalent command lines compare two runs with each other instead of with stored text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/build_line.hpp"
#include "support/emulator.hpp"
#include "support/process.hpp"

namespace wafertop::test {
namespace {

// One line on standard error, status 2, nothing on standard output.
void expect_replay_failure(const process_result& r) {
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(r.err.rfind("wafertop-replay: ", 0), 0u) << r.err;
  // The first newline must also be the last character, which means one complete line. With empty
  // text both sides wrap to npos and agree, so it is the prefix check above that catches a silent
  // failure.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

std::string write_temp(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / name;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before a child process reads it. An existing file of the same name is truncated.
  std::ofstream(path) << text;
  return path.string();
}

// The one line of a failed replay, without the tool's name.
std::string reason(const process_result& r) {
  expect_replay_failure(r);
  // The checks above do not stop the test, so a message with another prefix still reaches the
  // caller's comparison and is printed there.
  return r.err.substr(std::string("wafertop-replay: ").size());
}

const std::string ROW = "  0x00000000 0x00: 0x0000000D 0x756E6547 0x6C65746E 0x49656E69\n";

TEST(ReplayTool, UnreadableDump) {
  EXPECT_EQ(reason(replay({"/nonexistent/cpu.dump"})),
            "cannot read '/nonexistent/cpu.dump': No such file or directory\n");
  const std::string dir = std::filesystem::temp_directory_path().string();
  // Opening a directory for reading succeeds on Linux, so this is a different failure from the
  // missing file above and has its own wording.
  EXPECT_EQ(reason(replay({dir})), "cannot read '" + dir + "': is a directory\n");
}

TEST(ReplayTool, MalformedDump) {
  // Line numbers in the errors count from 1. The overlong line has 1048577 blanks, one more than
  // the bound of 1048576, so it is refused for its length before its newline matters.
  const struct {
    const char* what;
    std::string text;
    std::string error;
  } cases[] = {
      {"three registers", "CPU 0:\n  0x00000000 0x00: 0x0000000D 0x756E6547 0x6C65746E\n",
       "line 2: malformed CPUID row"},
      {"cut inside a register at the end", ROW + "  0x00000001 0x00: 0x000906EA 0x00100800 0x7FFA",
       "line 2: malformed CPUID row"},
      {"cut inside a register",
       "CPU 0:\n  0x00000000 0x00: 0x0000000D 0x756E6547 0x6C65746E 0x4965\n",
       "line 2: malformed CPUID row"},
      {"a line longer than a dump has", ROW + std::string((1 << 20) + 1, ' ') + "\n",
       "line 2: longer than 1048576 bytes"},
      {"no rows", "just text\n", "line 1: no CPUID rows found"},
  };
  for (const auto& c : cases) {
    const std::string path = write_temp("wafertop-malformed.dump", c.text);
    EXPECT_EQ(reason(replay({path})), path + ": " + c.error + "\n") << c.what;
    // Reached even after a mismatch, because EXPECT does not leave the loop. The next case writes
    // the same path again.
    std::remove(path.c_str());
  }
}

TEST(ReplayTool, EndlessOrHugeInputIsRefusedAtOnce) {
  // No newline at all: refused after the first line's bound, not after reading it all.
  EXPECT_EQ(reason(replay({"/dev/zero"})), "/dev/zero: line 1: longer than 1048576 bytes\n");
  // A shell is needed for the redirection. The message names standard input where a path would
  // otherwise stand.
  EXPECT_EQ(
      reason(run_process({"/bin/sh", "-c", shell_command(WAFERTOP_REPLAY_BIN) + " - < /dev/zero"})),
      "standard input: line 1: longer than 1048576 bytes\n");
  // A file far larger than any dump is refused by its size, unread.
  const std::string path = write_temp("wafertop-huge.dump", ROW);
  // The file grows to 4294967296 bytes, 32 times the limit of 134217728. The shift needs the wide
  // type, as 1 << 32 overflows a 32-bit int. The content still begins with a good row, so only the
  // size can be the cause of the refusal.
  std::filesystem::resize_file(path, std::uintmax_t{1} << 32);
  EXPECT_EQ(reason(replay({path})), "cannot read '" + path + "': larger than 134217728 bytes\n");
  std::remove(path.c_str());
}

TEST(ReplayTool, DashReadsStandardInput) {
  const std::string dump = test_data("amd-epyc-milan-kvm-15vcpu.dump");
  const process_result piped =
      run_process({"/bin/sh", "-c", shell_command(WAFERTOP_REPLAY_BIN) + " - --debug < " + dump});
  // The same dump by name is the reference: equal output on both streams shows that the way of
  // reading leaves no trace in the report.
  const process_result named = replay({dump, "--debug"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out, named.out);
  EXPECT_EQ(piped.err, named.err);
}

TEST(ReplayTool, HelpAndVersion) {
  const process_result help = replay({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(
      help.out.rfind("usage: wafertop-replay [--columns=N] [--vt] [--refuse-bind=K] [--online=N] "
                     "[--smt-off] [--] DUMP [OPTION]...\n",
                     0),
      0u);
  EXPECT_NE(help.out.find("  --version "), std::string::npos);
  EXPECT_EQ(help.err, "");
  // Another of the tool's options may come first, and no dump is needed for the version.
  const process_result version = replay({"--vt", "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, version_line());
  EXPECT_EQ(version.err, "");
}

TEST(ReplayTool, NumberOptionsTakeTheirValueAfterASpace) {
  const std::string dump = test_data("amd-epyc-milan-kvm-15vcpu.dump");
  const process_result spaced = replay({"--columns", "70", dump, "--style=legacy"});
  EXPECT_EQ(spaced.status, 0);
  EXPECT_EQ(spaced.out, replay({"--columns=70", dump, "--style=legacy"}).out);
  // Only standard error is compared for this option; the columns option above is compared by its
  // report.
  EXPECT_EQ(replay({"--refuse-bind", "2", dump, "--raw"}).err,
            replay({"--refuse-bind=2", dump, "--raw"}).err);
  EXPECT_EQ(reason(replay({"--columns"})), "option '--columns' needs a value\n");
  // The word after the option is taken as its value even when it is a path, so the error is about
  // the number and not about a missing dump.
  EXPECT_EQ(reason(replay({"--columns", dump})), "invalid --columns value '" + dump + "'\n");
}

TEST(ReplayTool, BadReplayOptions) {
  const std::string dump = test_data("amd-epyc-milan-kvm-15vcpu.dump");
  // A value that is no number, an unknown option and a missing dump: only the shape of the failure
  // is checked here, not its wording.
  expect_replay_failure(replay({"--columns=wide", dump}));
  expect_replay_failure(replay({"--nosuch", dump}));
  expect_replay_failure(replay({}));
}

TEST(ReplayTool, UnsupportedVendorEndsWithStatusOne) {
  WAFERTOP_REQUIRE_FIXTURE(dump, "zhaoxin-kaixian-kx-6640ma.dump");
  const process_result r = replay({dump});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // The message carries the program's own prefix, not the tool's name, so reason() would not fit
  // this failure.
  EXPECT_EQ(r.err, "[ERROR]: Unknown CPU vendor: CentaurHauls\n");
}

TEST(ReplayTool, DoubleDashEndsTheToolsOptions) {
  const std::string dump = test_data("amd-epyc-milan-kvm-15vcpu.dump");
  const process_result plain = replay({"--columns=80", dump, "--debug"});
  const process_result ended = replay({"--columns=80", "--", dump, "--debug"});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.out, plain.out);
  EXPECT_EQ(ended.err, plain.err);
  // After the double dash the same word is a file name, hence an error about opening it and none
  // about an option.
  EXPECT_EQ(reason(replay({"--", "--columns=80"})),
            "cannot read '--columns=80': No such file or directory\n");
}

TEST(ReplayTool, ProgramOptionsFollowTheDump) {
  const std::string dump = test_data("amd-epyc-milan-kvm-15vcpu.dump");
  // Standing after the dump, the option goes to the replayed program, which prints the same line
  // as the tool does for its own --version.
  const process_result r = replay({dump, "--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, version_line());
  EXPECT_EQ(r.err, "");
}

TEST(ReplayTool, MalformedAArch64Dump) {
  const struct {
    const char* what;
    std::string text;
    std::string error;
  } cases[] = {
      {"an x86 row", "system:\nCPU 0:\n" + ROW,
       "line 3: x86 CPUID row in a dump with a system: line"},
      {"a path twice", "system:\n  file /a: 1\n  file /a: 1\nCPU 0:\n", "line 3: file given twice"},
      {"a long cpuinfo then a bad escape",
       "system:\n  file /proc/cpuinfo: " + std::string(100000, 'x') + "\\y\n",
       "line 2: malformed escape in a file's content"},
      {"no block", "name\nsystem:\n", "line 2: no processor block found"},
      // Only the dump's own kind explains it, from its first line: the x86
      // reader would go on to the long line.
      {"a file line before system:",
       "wafertop v0.99\nname\n  file /proc/cpuinfo: x\n" + std::string(100000, 'x') +
           "\nsystem:\nCPU 0:\n" + std::string((1 << 20) + 1, 'x') + "\n",
       "line 3: a file line before system:"},
      // A line over the bound ends the dump: its kind is that of the lines before.
      {"a long line before system:",
       ROW + std::string((1 << 20) + 1, 'x') + "\nsystem:\n  file /a: x\nCPU 0:\n",
       "line 2: longer than 1048576 bytes"},
      {"a long line in a dump with a system: line",
       "system:\nCPU 0:\n" + std::string((1 << 20) + 1, 'x') + "\n",
       "line 3: longer than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    // The name differs from the one in the x86 test, so the two tests can run at the same time
    // without overwriting each other's file.
    const std::string path = write_temp("wafertop-malformed-aarch64.dump", c.text);
    EXPECT_EQ(reason(replay({path})), path + ": " + c.error + "\n") << c.what;
    std::remove(path.c_str());
  }
}

TEST(ReplayTool, AArch64DumpCarriesItsOwnOnlineListAndSmtFiles) {
  const std::string dump = test_data("aarch64/two-cores.dump");
  // Both options are refused with status 2 although the dump itself can be replayed, as the next
  // test shows.
  for (const char* option : {"--online=4", "--smt-off"})
    EXPECT_EQ(reason(replay({option, dump})),
              dump + ": --online and --smt-off act on x86 dumps only\n");
}

TEST(ReplayTool, AArch64DumpFromStandardInput) {
  const std::string dump = test_data("aarch64/two-cores.dump");
  const process_result piped =
      run_process({"/bin/sh", "-c", shell_command(WAFERTOP_REPLAY_BIN) + " - --debug < " + dump});
  const process_result named = replay({dump, "--debug"});
  EXPECT_NE(piped.status, 2) << piped.err;  // read and replayed, whatever the program makes of it
  // Equal results alone would also fit two refusals, which is why status 2 is ruled out first.
  // Status 0 is not demanded, unlike in the x86 test.
  EXPECT_EQ(piped.status, named.status);
  EXPECT_EQ(piped.out, named.out);
  EXPECT_EQ(piped.err, named.err);
}

TEST(ReplayTool, HelpNamesBothKindsOfDump) {
  const process_result help = replay({"--help"});
  // Phrases are searched for anywhere in the help, so its layout may change while these words
  // stay.
  EXPECT_NE(help.out.find("an AArch64 dump (one with a 'system:' line)"), std::string::npos);
  EXPECT_NE(help.out.find("x86 dumps only"), std::string::npos);
}

}  // namespace
}  // namespace wafertop::test
