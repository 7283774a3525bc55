/*
 * Runs the whole program on a made-up 64-processor RISC-V server and counts the files it opens.
 * sg2044_dump builds the machine as dump text, install_dump makes it the current platform, and
 * run_program then reads from that platform, which logs each file read and each binding. The
 * counts are checked for the plain and the JSON report, and a last run checks the values printed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run.hpp"
#include "support/arg_vector.hpp"
#include "support/arm_machine.hpp"
#include "support/dump_platform.hpp"
#include "support/stream_capture.hpp"
#include "support/text.hpp"

namespace wafertop::test {
namespace {

constexpr std::size_t PROCESSORS = 64;

// A Sophgo SG2044-like server: 64 C920v2 cores (RVV 1.0, hwprobe answering),
// 64K L1s per core, a 2M L2 per cluster of 4 and a 64M L3 for them all.
std::string sg2044_dump() {
  // The Arm machine supplies the common files. Lines that do not fit are dropped before their
  // replacements are added, since dropping afterwards would remove the new ones too.
  arm_machine m = uniform_arm_machine(PROCESSORS, 0, 2600000);
  m.drop_lines("midr_el1");
  m.drop_lines("index2/size");
  m.drop_lines("index2/shared_cpu_list");
  m.drop_lines("index3/size");
  m.every_cpu_file("cache/index2/size", "2048K");
  m.every_cpu_file("cache/index3/size", "65536K");
  for (std::size_t k = 0; k < PROCESSORS; ++k) {
    // Integer division rounds down to the first processor of the cluster: k = 6 gives 4, and the
    // list reads "4-7".
    const std::size_t first = k / 4 * 4;
    m.cpu_file(k, "cache/index2/shared_cpu_list",
               std::to_string(first) + "-" + std::to_string(first + 3));
    m.cpus[k].insert(m.cpus[k].begin(),
                     {"  hwprobe 0: 0x00000000000005B7", "  hwprobe 1: 0x0000000000000000",
                      "  hwprobe 2: 0x0000000000000000", "  hwprobe 3: 0x0000000000000001",
                      "  hwprobe 4: 0x000000000000003F", "  vlenb: 16 bytes"});
  }
  std::string cpuinfo;
  // The backslashes are doubled because a dump keeps a file's content on one line, with tabs and
  // newlines as escapes; real newlines would break the entry apart.
  for (std::size_t k = 0; k < PROCESSORS; ++k)
    cpuinfo += "processor\\t: " + std::to_string(k) + "\\nhart\\t\\t: " + std::to_string(k) +
               "\\nisa\\t\\t: rv64imafdcv_zicntr_zicsr_zifencei_zihpm_zba_zbb_zbs\\nmmu\\t\\t: "
               "sv48\\nuarch\\t\\t: thead,c920\\nmvendorid\\t: 0x5b7\\nmarchid\\t\\t: "
               "0x0\\nmimpid\\t\\t: 0x0\\n\\n";
  m.system.insert(m.system.begin(), {"  architecture: riscv64", "  hwcap: 0x000000000020112D"});
  m.system_file("/proc/cpuinfo", cpuinfo);
  m.system_file("/proc/device-tree/compatible", "sophgo,sg2044-evb\\0sophgo,sg2044\\0");
  m.system_file("/sys/devices/system/cpu/online", "0-63");
  return m.text();
}

// The report of 64 processors opens each processor's files once and each
// shared cache's files once: at most 40 files per processor, /proc/cpuinfo
// once, and no binding.
TEST(RiscvFilesRead, TheReportOpensFewFilesPerProcessor) {
  const dump_file dump(sg2044_dump());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--json"}}) {
    // Installed anew for each report, so the counts start from zero and the reference is used only
    // within its own pass.
    const table_platform& machine = install_dump(dump.path());
    stream_capture capture;
    arg_vector v(args);
    EXPECT_EQ(run_program(v.argc(), v.argv()), 0);
    EXPECT_LE(machine.file_read_count(), 40u * PROCESSORS);
    const std::vector<std::string>& files = machine.files_read();
    // Sorted in a copy, which brings equal paths together; finding no equal neighbours then means
    // that no file was read twice.
    std::vector<std::string> sorted = files;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // Matching by the end of the path leaves open which processor's directory a shared cache is
    // read through.
    const auto count = [&files](const char* end) {
      return std::count_if(files.begin(), files.end(),
                           [end](const std::string& p) { return p.ends_with(end); });
    };
    EXPECT_EQ(count("/proc/cpuinfo"), 1);
    // 64 processors in clusters of 4 make 16.
    EXPECT_EQ(count("/index2/size"), 16);  // one per cluster
    EXPECT_EQ(count("/index3/size"), 1);
    EXPECT_EQ(machine.bind_count(), 0u);
  }
  // The machine the files describe.
  install_dump(dump.path());
  stream_capture capture;
  arg_vector v({});
  ASSERT_EQ(run_program(v.argc(), v.argv()), 0);
  const auto lines = report_values(capture.out());
  EXPECT_EQ(lines.at("Name:"), "Sophgo SG2044");
  EXPECT_EQ(lines.at("Microarchitecture:"), "T-Head C920v2");
  EXPECT_EQ(lines.at("Cores:"), "64 cores");
  // The dump gives vlenb as 16 bytes, and 16 * 8 is 128 bits.
  EXPECT_EQ(lines.at("SIMD:"), "RVV 1.0 (128-bit)");
  // Each L2 is 2048K and there are 16 of them, so the total is 32MB. The single L3 below is
  // printed without a total.
  EXPECT_EQ(lines.at("L2 Size:"), "2MB (32MB Total)");
  EXPECT_EQ(lines.at("L3 Size:"), "64MB");
}

}  // namespace
}  // namespace wafertop::test
