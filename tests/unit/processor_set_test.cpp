#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "arch/x86/processor_set.hpp"
#include "cli/diagnostics.hpp"
#include "platform/replay.hpp"
#include "support/arg_vector.hpp"
#include "support/fake_machine.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

// The line, or nothing, that a machine of `blocks` usable processors with
// `online` online ones (none: the platform's own answer) gives for a record
// whose counts came from the walk over those processors, or (`walked` false)
// from CPUID alone. Shown without verbose mode.
std::string unavailable_line(std::size_t blocks, std::optional<int32_t> online,
                             bool walked = true) {
  test::fake_machine m(blocks);
  m.options().online_processors = online;
  m.install();
  set_verbosity(false);
  topology_record topo;
  topo.logical_total = static_cast<int32_t>(blocks);
  if (walked) topo.processors.resize(blocks);
  EXPECT_EQ(counts_reachable_processors(topo), walked);
  stream_capture streams;
  report_unavailable_processors(topo);
  EXPECT_EQ(streams.out(), "");
  return streams.err();
}

TEST(UnavailableProcessors, OneWarningLineWhenCountsLeaveSomeOnlineOnesOut) {
  EXPECT_EQ(unavailable_line(3, 12),
            "[WARNING]: Only 3 of the 12 online logical processors are available to this "
            "process: its sockets, cores, threads and cache totals count those 3 only\n");
  EXPECT_EQ(unavailable_line(1, 12),
            "[WARNING]: Only 1 of the 12 online logical processors is available to this "
            "process: its sockets, cores, threads and cache totals count that one only\n");
  EXPECT_EQ(unavailable_line(2, 15),
            "[WARNING]: Only 2 of the 15 online logical processors are available to this "
            "process: its sockets, cores, threads and cache totals count those 2 only\n");
  EXPECT_EQ(unavailable_line(4, std::nullopt), "");  // every processor usable
  EXPECT_EQ(unavailable_line(4, 4), "");
  EXPECT_EQ(unavailable_line(4, 2), "");  // a count that cannot be right says nothing
  EXPECT_EQ(unavailable_line(4, 0), "");  // unknown
  // Counts from CPUID for whole packages are true for the whole machine.
  EXPECT_EQ(unavailable_line(3, 12, false), "");
  EXPECT_EQ(unavailable_line(1, 12, false), "");
}

TEST(UnavailableProcessors, ReplayOptionGivesTheOnlineCount) {
  for (const char* good : {"--online=12", "--online=1", "--online=2147483647"}) {
    test::arg_vector args({good, "cpu.dump"});
    std::string error;
    const auto inv = parse_replay_args(args.argc(), args.argv(), error);
    ASSERT_TRUE(inv) << good << ": " << error;
    EXPECT_EQ(inv->options.online_processors, std::stoi(std::string(good).substr(9))) << good;
    EXPECT_EQ(inv->dump_path, "cpu.dump");
  }
  for (const char* bad : {"--online=0", "--online=-2", "--online=", "--online=4x", "--online"}) {
    test::arg_vector args({bad, "cpu.dump"});
    std::string error;
    EXPECT_FALSE(parse_replay_args(args.argc(), args.argv(), error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace wafertop
