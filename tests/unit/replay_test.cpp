#include <gtest/gtest.h>

#include <string>

#include "platform/dump_reader.hpp"
#include "platform/replay.hpp"
#include "platform/table_platform.hpp"

namespace wafertop {
namespace {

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
  ASSERT_EQ(blocks->size(), 2u);
  table_platform p(std::move(*blocks));
  EXPECT_EQ(p.logical_processor_count(), 2);
  EXPECT_EQ(p.cpuid(0, 0).eax, 0xDu);
  EXPECT_EQ(p.cpuid(4, 1), (cpuid_regs{1, 2, 3, 4}));
  EXPECT_EQ(p.cpuid(4, 2), cpuid_regs{});    // absent rows answer zeros
  EXPECT_EQ(p.cpuid(0xB, 0), cpuid_regs{});  // processor 0 until bound
  ASSERT_TRUE(p.bind_to_processor(1));
  EXPECT_EQ(p.cpuid(0xB, 0).eax, 0xABCDEF01u);
  EXPECT_EQ(p.cpuid(0, 0), cpuid_regs{});
  EXPECT_FALSE(p.bind_to_processor(2));
  EXPECT_EQ(p.current_processor(), 1);
}

TEST(DumpFormat, RowsBeforeAnyBlockBelongToProcessorZero) {
  std::string error;
  auto blocks = parse_dump(
      "  0x00000000 0x00: 0x00000001 0x00000000 0x00000000 0x00000000\n"
      "CPU 0:\n"
      "  0x00000001 0x00: 0x00000002 0x00000000 0x00000000 0x00000000\n",
      error);
  ASSERT_TRUE(blocks) << error;
  ASSERT_EQ(blocks->size(), 1u);
  EXPECT_EQ((*blocks)[0].size(), 2u);
}

TEST(DumpFormat, MalformedDumps) {
  const char* cases[] = {
      "",
      "just text\n",
      "  0x00000000 0x00: 0x00000001 0x00000000 0x00000000\n",              // three registers
      "  0x00000000 0x00: 0x00000001 0x00000000 0x00000000 0xZZ\n",         // not hex
      "  0x00000000 0x00 0x00000001 0x00000000 0x00000000 0x00000000\n",    // no colon
      "  0x000000000 0x00: 0x00000001 0x00000000 0x00000000 0x00000000\n",  // nine digits
      "CPU 1:\n  0x00000000 0x00: 0x00000001 0x00000000 0x00000000 0x00000000\n",
      "CPU 0:\n  0x00000000 0x00: 0x1 0x0 0x0 0x0\nCPU 0:\n",
      "CPU x:\n",
  };
  for (const char* text : cases) {
    std::string error;
    EXPECT_FALSE(parse_dump(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(ReplayArgs, OptionsBeforeTheDump) {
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
  EXPECT_EQ(inv->first_program_arg, 5);
}

TEST(ReplayArgs, BadOptions) {
  const char* cases[] = {"--columns=0",    "--columns=-4",     "--columns=12x", "--columns=",
                         "--refuse-bind=", "--refuse-bind=-1", "--colour=3",    "--vt=1"};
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
  EXPECT_FALSE(parse_replay_args(1, argv, error));
}

}  // namespace
}  // namespace wafertop
