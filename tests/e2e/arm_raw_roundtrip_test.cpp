/*
 * Replays AArch64 dumps in four output modes, then replays the raw output the same way and expects
 * equal text from both passes. Each case goes through expect_round_trip, which calls run_all once
 * per pass with the same options. The inputs range from a stored dump to built machines with
 * escaped bytes, dropped files and extreme values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/arm_machine.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

// The raw dump of a replayed AArch64 dump replays as that dump does, and is
// its own raw dump.
namespace wafertop::test {
namespace {

struct outputs {
  std::string report, json, debug, raw;
};

outputs run_all(const std::string& path, const std::vector<std::string>& options) {
  outputs o;
  for (auto [flag, into] : {std::pair{"", &o.report}, std::pair{"--json", &o.json},
                            std::pair{"--debug", &o.debug}, std::pair{"--raw", &o.raw}}) {
    std::vector<std::string> args{path};
    args.insert(args.end(), options.begin(), options.end());
    // The empty flag stands for the plain report and is left out, or the program would receive an
    // empty argument.
    if (*flag != '\0') args.emplace_back(flag);
    const process_result r = replay(args);
    // ASSERT_EQ needs a void function, so a failed run is only recorded here and the remaining
    // modes still run.
    EXPECT_EQ(r.status, 0) << flag << "\n" << r.err;
    *into = r.out;
  }
  return o;
}

void expect_round_trip(const std::string& dump, const std::vector<std::string>& options) {
  const dump_file first(dump);
  const outputs f = run_all(first.path(), options);
  // Without a system section the case ends here, before the raw output is replayed as a dump.
  ASSERT_NE(f.raw.find("\nsystem:\n"), std::string::npos) << f.raw;
  const dump_file second(f.raw);
  const outputs r = run_all(second.path(), options);
  EXPECT_EQ(r.report, f.report);
  EXPECT_EQ(r.json, f.json);
  EXPECT_EQ(r.debug, f.debug);
  EXPECT_EQ(r.raw, f.raw);
}

TEST(ArmRawRoundTrip, ReplayOfTheRawDumpIsTheSame) {
  arm_machine smt = uniform_arm_machine(4, 0x413FD0C1, 3000000);
  smt.drop_lines("thread_siblings_list");
  smt.every_cpu_file("topology/thread_siblings_list", "0-3");
  smt.every_cpu_file("acpi_cppc/highest_perf", "154");
  smt.every_cpu_file("acpi_cppc/nominal_perf", "150");
  smt.every_cpu_file("acpi_cppc/nominal_freq", "3900");
  smt.every_cpu_file("cpu_capacity", "1024");

  arm_machine server = uniform_arm_machine(8, 0x411FD401, 0);
  // The doubled backslashes put the escapes themselves into the dump: it holds the four characters
  // \x20, not a space.
  server.system = {"  hwcap: 0x0000000000400002 0x0000000000000002",
                   "  sve vector length: 32 bytes",
                   "  smbios processor version: AWS Graviton3 CPU @ 2.6GHz\\x20",
                   "  file /proc/device-tree/model: Odd\\x01\\x7F\\\\model\\x20"};
  for (auto& block : server.cpus) {
    block.push_back("  MIDR_EL1: 0x00000000411FD401");
    block.push_back("  ID_AA64ZFR0_EL1: 0x0000000000000001");
    block.push_back("  measured frequency: 2600 MHz");
  }

  arm_machine old_kernel = uniform_arm_machine(2, 0x414FD0B1, 2400000);
  // With midr_el1 dropped, cpuinfo still carries the fields of 0x414FD0B1: implementer 0x41,
  // variant 4, part 0xd0b, revision 1.
  old_kernel.drop_lines("midr_el1");
  old_kernel.system_file("/proc/cpuinfo",
                         "processor\\t: 0\\nprocessor\\t: 1\\nCPU implementer\\t: 0x41\\nCPU "
                         "variant\\t: 0x4\\nCPU part\\t: 0xd0b\\nCPU revision\\t: 1\\n");
  old_kernel.system_file("/proc/device-tree/compatible", "acme,board\\0mediatek,mt8195\\0");

  arm_machine hostile = uniform_arm_machine(3, 0x410FD990, 2000000);
  hostile.drop_lines("index2/size");
  hostile.every_cpu_file("cache/index2/size", "0");
  hostile.drop_lines("index3/shared_cpu_list");
  // The range ends at the largest 32-bit value, far beyond the three processors of this machine.
  hostile.every_cpu_file("cache/index3/shared_cpu_list", "0-4294967295");
  hostile.every_cpu_file("cpu_capacity", "\\0");

  const struct {
    const char* what;
    std::string dump;
    std::vector<std::string> options;
  } cases[] = {
      {"Raspberry Pi 5", read_file(test_data("aarch64/raspberry-pi-5.dump")), {}},
      {"SMT and CPPC", smt.text(), {}},
      {"server with SMBIOS and measured clocks", server.text(), {"--measure-freq"}},
      {"old kernel's cpuinfo", old_kernel.text(), {}},
      {"hostile files and an unknown part", hostile.text(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.dump.empty());
    expect_round_trip(c.dump, c.options);
  }
}

}  // namespace
}  // namespace wafertop::test
