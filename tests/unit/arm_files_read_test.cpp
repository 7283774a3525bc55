#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "run.hpp"
#include "support/arg_vector.hpp"
#include "support/dump_platform.hpp"
#include "support/process.hpp"
#include "support/stream_capture.hpp"
#include "support/text.hpp"

namespace wafertop::test {
namespace {

// The report of a two-socket server of 128 cores opens each processor's files
// once and each cache's files once for the processors it serves: well under
// 40 files per processor, and no /proc/cpuinfo where every processor has its
// MIDR file.
TEST(ArmFilesRead, TheReportOpensFewFilesPerProcessor) {
  WAFERTOP_REQUIRE_AARCH64_FIXTURE(kunpeng, "aarch64-kunpeng-920-2s.dump");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--json"}}) {
    const table_platform& machine = install_dump(kunpeng);
    stream_capture capture;
    arg_vector v(args);
    EXPECT_EQ(run_program(v.argc(), v.argv()), 0);
    EXPECT_LE(machine.file_read_count(), 40u * 128u);
    const std::vector<std::string>& files = machine.files_read();
    // Every path once.
    std::vector<std::string> sorted = files;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // The 512 level-3 descriptors name 4 caches: their sizes are read 4 times.
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& p) { return p.ends_with("/index3/size"); }),
              4);
  }
}

// /proc/cpuinfo is read on every run, for the Hardware line that names the
// chip, once, even where every processor has its MIDR file.
TEST(ArmFilesRead, CpuinfoReadOnceWhereEveryProcessorHasItsMidrFile) {
  WAFERTOP_REQUIRE_AARCH64_FIXTURE(gb10, "aarch64-nvidia-gb10.dump");
  const table_platform& machine = install_dump(gb10);
  stream_capture capture;
  arg_vector v({});
  EXPECT_EQ(run_program(v.argc(), v.argv()), 0);
  const std::vector<std::string>& files = machine.files_read();
  EXPECT_EQ(std::count(files.begin(), files.end(), "/proc/cpuinfo"), 1);
  EXPECT_EQ(machine.bind_count(), 0u);  // the files need no binding
}

}  // namespace
}  // namespace wafertop::test
