/*
 * Checks reading system files as a whole, bounded by size, with nothing returned for what can't be
 * read. Most tests build a small tree under a temporary directory with system_tree and read it
 * through read_system_file_under, which takes that directory as the root. The last test uses the
 * real host platform and compares its answers with what the kernel reports directly.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/linux_system_file.hpp"
#include "platform/platform.hpp"

namespace wafertop {
namespace {

namespace fs = std::filesystem;

// A made-up system root, removed afterwards.
class system_tree {
 public:
  // The process id and test name keep test processes that run at once apart, and remove_all clears
  // what an earlier run with the same id left behind. current_test_info() is null outside a
  // running test, so construct this only inside one.
  system_tree()
      : root_(fs::temp_directory_path() /
              ("wafertop-root-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~system_tree() { fs::remove_all(root_); }
  system_tree(const system_tree&) = delete;
  system_tree& operator=(const system_tree&) = delete;

  system_tree& file(const std::string& path, const std::string& bytes) {
    // The leading slash has to go: appending an absolute path with / would replace root_ and write
    // to the real system. The path must therefore not be empty, or substr throws.
    const fs::path at = root_ / path.substr(1);
    fs::create_directories(at.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before any read.
    std::ofstream(at, std::ios::binary) << bytes;
    return *this;
  }
  fs::path at(const std::string& path) const { return root_ / path.substr(1); }
  std::string root() const { return root_.string(); }
  // Hands the path on unchanged, unlike file() and at(), so relative and empty paths reach the
  // reader.
  std::optional<std::string> read(const std::string& path,
                                  std::size_t max_bytes = SYSTEM_FILE_MAX_BYTES) const {
    return read_system_file_under(root(), path, max_bytes);
  }

 private:
  fs::path root_;
};

// A /proc/cpuinfo of many processors, longer than any one read.
std::string long_cpuinfo() {
  std::string text;
  for (int cpu = 0; cpu < 400; ++cpu)
    text += "processor\t: " + std::to_string(cpu) +
            "\nBogoMIPS\t: 2000.00\nFeatures\t: fp asimd evtstrm aes pmull sha1 sha2 crc32 "
            "atomics fphp asimdhp cpuid asimdrdm lrcpc dcpop asimddp\nCPU implementer\t: "
            "0x41\nCPU architecture: 8\nCPU variant\t: 0x3\nCPU part\t: 0xd0c\nCPU revision\t: "
            "1\n\n";
  return text;
}

TEST(SystemFile, ReadsTheWholeFileUnderTheRoot) {
  system_tree sys;
  const std::string cpuinfo = long_cpuinfo();
  ASSERT_GT(cpuinfo.size(), 64u * 1024);  // many reads
  // The length is given because a plain literal would stop at the first NUL: 21 + 1 + 12 + 1 = 35
  // bytes.
  const std::string compatible("raspberrypi,5-model-b\0brcm,bcm2712\0", 35);
  sys.file("/proc/cpuinfo", cpuinfo)
      .file("/proc/device-tree/compatible", compatible)
      .file("/sys/devices/system/cpu/online", "0-3\n")
      .file("/sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq", "");
  EXPECT_EQ(sys.read("/proc/cpuinfo"), cpuinfo);
  EXPECT_EQ(sys.read("/proc/device-tree/compatible"), compatible);  // NUL bytes kept
  EXPECT_EQ(sys.read("/sys/devices/system/cpu/online"), "0-3\n");
  // An empty file gives an empty string, not nothing.
  EXPECT_EQ(sys.read("/sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq"), "");
  // The root may end with a slash.
  EXPECT_EQ(read_system_file_under(sys.root() + "/", "/sys/devices/system/cpu/online"), "0-3\n");
}

// The bound is inclusive: 4096 bytes pass with a limit of 4096, and with 4095 the result is
// nothing, not a shortened text.
TEST(SystemFile, BoundedBySize) {
  system_tree sys;
  sys.file("/small", std::string(4096, 'x')).file("/large", long_cpuinfo());
  EXPECT_EQ(sys.read("/small", 4096), std::string(4096, 'x'));
  EXPECT_EQ(sys.read("/small", 4095), std::nullopt);
  EXPECT_EQ(sys.read("/small", 0), std::nullopt);
  EXPECT_EQ(sys.read("/large", long_cpuinfo().size()), long_cpuinfo());
  EXPECT_EQ(sys.read("/large", long_cpuinfo().size() - 1), std::nullopt);
  // An endless file is refused at the bound, not read to its end.
  EXPECT_EQ(read_system_file_under("/", "/dev/zero", 100'000), std::nullopt);
}

TEST(SystemFile, NothingForWhatIsNoReadableFile) {
  system_tree sys;
  sys.file("/sys/devices/system/cpu/cpu0/regs/identification/midr_el1", "0x00000000414fd0c1\n");
  ASSERT_EQ(::mkfifo(sys.at("/fifo").c_str(), 0600), 0);
  EXPECT_EQ(sys.read("/absent"), std::nullopt);
  EXPECT_EQ(sys.read("/sys/devices/system/cpu"), std::nullopt);  // a directory
  EXPECT_EQ(sys.read("/fifo"), "");  // nobody writes it: empty at once, no waiting for a writer
  EXPECT_EQ(sys.read("sys/devices/system/cpu/cpu0/regs/identification/midr_el1"),
            std::nullopt);  // relative
  EXPECT_EQ(sys.read(""), std::nullopt);
  if (::geteuid() != 0) {  // root reads any file
    const std::string path = "/sys/devices/system/cpu/cpu0/regs/identification/midr_el1";
    fs::permissions(sys.at(path), fs::perms::none);
    EXPECT_EQ(sys.read(path), std::nullopt);
  }
}

// The host platform reads the machine's own files, and numbers its processors
// as the kernel does, whatever the architecture.
TEST(SystemFile, HostPlatformReadsTheMachinesFiles) {
  const auto host = make_host_platform();
  // Files under /proc report a size of 0, so a reader that went by the size would return nothing
  // of this one.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  ASSERT_TRUE(file);
  const std::optional<std::string> cmdline = host->read_system_file("/proc/self/cmdline");
  ASSERT_TRUE(cmdline);
  EXPECT_EQ(*cmdline, std::string(std::istreambuf_iterator<char>(file), {}));
  EXPECT_EQ(host->read_system_file("/proc/self"), std::nullopt);

  // Processor i is the i-th CPU of the affinity mask.
  cpu_set_t mask;
  CPU_ZERO(&mask);
  ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  // Counts the CPUs found so far, and so ends as the processor count. With CPUs 0, 2 and 3 in the
  // mask, processors 0, 1 and 2 must map to them, and both 3 and -1 must give nothing.
  int32_t i = 0;
  for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &mask)) {
      EXPECT_EQ(host->system_cpu_id(i), cpu) << i;
      ++i;
    }
  EXPECT_EQ(host->logical_processor_count(), i);
  EXPECT_EQ(host->system_cpu_id(i), std::nullopt);
  EXPECT_EQ(host->system_cpu_id(-1), std::nullopt);
}

}  // namespace
}  // namespace wafertop
