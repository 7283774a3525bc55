#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/linux_cpufreq.hpp"

namespace wafertop {
namespace {

namespace fs = std::filesystem;

// A /sys of our own: the cpufreq files of a few CPUs, removed afterwards.
class sysfs_tree {
 public:
  sysfs_tree()
      : root_(fs::temp_directory_path() /
              ("wafertop-sysfs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root_);
  }
  ~sysfs_tree() { fs::remove_all(root_); }
  sysfs_tree(const sysfs_tree&) = delete;
  sysfs_tree& operator=(const sysfs_tree&) = delete;

  // A file of CPU `cpu`, at `name` below its directory.
  sysfs_tree& file(std::size_t cpu, const std::string& name, const std::string& text) {
    const fs::path path = cpu_dir(cpu) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return *this;
  }
  // The cpufreq files as the kernel writes them.
  sysfs_tree& cpufreq(std::size_t cpu, const std::string& driver, const std::string& max) {
    file(cpu, "cpufreq/scaling_driver", driver + "\n");
    return file(cpu, "cpufreq/cpuinfo_max_freq", max + "\n");
  }
  sysfs_tree& cppc(std::size_t cpu) {
    fs::create_directories(cpu_dir(cpu) / "acpi_cppc");
    return file(cpu, "acpi_cppc/highest_perf", "255\n");
  }

  std::optional<uint32_t> max_khz(std::size_t cpu) const {
    return read_os_max_frequency_khz(root_.string(), cpu);
  }

 private:
  fs::path cpu_dir(std::size_t cpu) const {
    return root_ / "devices/system/cpu" / ("cpu" + std::to_string(cpu));
  }
  fs::path root_;
};

TEST(OsMaxFrequency, TrustedDriversGiveTheirMaximum) {
  sysfs_tree sys;
  sys.cpufreq(0, "intel_pstate", "5100000")
      .cpufreq(1, "intel_cpufreq", "4700000")
      .cpufreq(2, "amd-pstate", "5759000")
      .cpufreq(3, "amd-pstate-epp", "4200000")
      .cpufreq(4, "acpi-cpufreq", "3700000")
      .cppc(4);
  EXPECT_EQ(sys.max_khz(0), 5100000u);
  EXPECT_EQ(sys.max_khz(1), 4700000u);
  EXPECT_EQ(sys.max_khz(2), 5759000u);
  EXPECT_EQ(sys.max_khz(3), 4200000u);
  EXPECT_EQ(sys.max_khz(4), 3700000u);
}

// acpi-cpufreq's top state is the base clock unless CPPC scales it to the boost
// maximum; scaling_max_freq is a user's limit and never the answer.
TEST(OsMaxFrequency, OtherDriversAndBaseClocksGiveNothing) {
  sysfs_tree sys;
  sys.cpufreq(0, "acpi-cpufreq", "3401000")
      .cpufreq(1, "cppc_cpufreq", "3000000")
      .cpufreq(2, "intel_pstate_x", "3000000")
      .cpufreq(3, "Intel_pstate", "3000000")
      .file(4, "cpufreq/scaling_driver", "amd-pstate\n")
      .file(4, "cpufreq/scaling_max_freq", "3000000\n")
      .file(5, "cpufreq/cpuinfo_max_freq", "3000000\n")
      .cppc(5);
  for (std::size_t cpu = 0; cpu <= 6; ++cpu)
    EXPECT_EQ(sys.max_khz(cpu), std::nullopt) << "cpu" << cpu;
}

TEST(OsMaxFrequency, ValuesThatAreNoMaximumGiveNothing) {
  const char* values[] = {
      "0",
      "",
      "garbage",
      "-3000000",
      "+3000000",
      "3000000 kHz",
      "3e6",
      "0x2DC6C0",
      "4294967296",  // one past 32 bits
      "18446744073709551616",
      "4294967295 4294967295 4294967295 4294967295 4294967295 4294967295 4294967295",  // too long
  };
  for (const char* value : values) {
    sysfs_tree sys;
    sys.cpufreq(0, "intel_pstate", value);
    EXPECT_EQ(sys.max_khz(0), std::nullopt) << "'" << value << "'";
  }
  sysfs_tree sys;
  sys.cpufreq(0, "amd-pstate", "4294967295");
  EXPECT_EQ(sys.max_khz(0), 4294967295u);
  sys.file(1, "cpufreq/cpuinfo_max_freq", "2000000");  // files without a line end
  sys.file(1, "cpufreq/scaling_driver", "intel_pstate");
  EXPECT_EQ(sys.max_khz(1), 2000000u);
}

// A hybrid processor: each core type has its own maximum, and each CPU is read
// by its own number.
TEST(OsMaxFrequency, HybridTreeWithTwoMaxima) {
  sysfs_tree sys;
  for (std::size_t cpu = 0; cpu < 4; ++cpu)
    sys.cpufreq(cpu, "intel_pstate", "5400000");
  for (std::size_t cpu = 4; cpu < 8; ++cpu)
    sys.cpufreq(cpu, "intel_pstate", "4300000");
  for (std::size_t cpu = 0; cpu < 8; ++cpu)
    EXPECT_EQ(sys.max_khz(cpu), cpu < 4 ? 5400000u : 4300000u) << "cpu" << cpu;
  EXPECT_EQ(sys.max_khz(8), std::nullopt);
  EXPECT_EQ(sys.max_khz(40), std::nullopt);
}

TEST(OsMaxFrequency, NoSysfsAtAll) {
  EXPECT_EQ(read_os_max_frequency_khz("/nonexistent-wafertop-sysfs", 0), std::nullopt);
}

}  // namespace
}  // namespace wafertop
