#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "arch/x86/x86_os_frequency.hpp"
#include "linux/linux_probe.hpp"
#include "support/system_tree.hpp"

// The maximum x86 takes from the Linux kernel, read by the Linux system probe
// from a /sys of our own.
namespace wafertop {
namespace {

// The cpufreq files of a few CPUs.
class sysfs_tree {
 public:
  sysfs_tree& file(std::size_t cpu, const std::string& name, const std::string& text) {
    tree_.file("/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/" + name, text);
    return *this;
  }
  // The cpufreq files as the kernel writes them.
  sysfs_tree& cpufreq(std::size_t cpu, const std::string& driver, const std::string& max) {
    file(cpu, "cpufreq/scaling_driver", driver + "\n");
    return file(cpu, "cpufreq/cpuinfo_max_freq", max + "\n");
  }
  sysfs_tree& cppc(std::size_t cpu) { return file(cpu, "acpi_cppc/highest_perf", "255\n"); }

  // The maximum of system CPU `cpu`, the process's only processor.
  std::optional<uint32_t> max_khz(std::size_t cpu) const {
    test::tree_platform machine(tree_, {cpu});
    const linux_system sys = probe_linux_system(x86_cpufreq_request(0), machine);
    if (sys.processors.empty()) return std::nullopt;
    EXPECT_EQ(sys.processors.size(), 1u);
    EXPECT_EQ(sys.processors.front().cpu, cpu);
    const std::optional<uint32_t> at_once = x86_os_max_frequency_khz(sys.processors.front());
    // Read one file after another, as the hardware platform reads them, the
    // same answer.
    test::tree_platform staged(tree_, {cpu});
    EXPECT_EQ(read_x86_os_max_frequency_khz(staged, 0), at_once);
    return at_once;
  }

 private:
  test::system_tree tree_;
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

// The request names one processor of the process's set; a number outside it
// reads nothing.
TEST(OsMaxFrequency, OneProcessorOfTheSetIsRead) {
  test::system_tree tree;
  tree.cpu_file(6, "cpufreq/scaling_driver", "amd-pstate")
      .cpu_file(6, "cpufreq/cpuinfo_max_freq", "5200000");
  test::tree_platform machine(tree, {2, 6});
  const linux_system sys = probe_linux_system(x86_cpufreq_request(1), machine);
  ASSERT_EQ(sys.processors.size(), 1u);
  EXPECT_EQ(x86_os_max_frequency_khz(sys.processors.front()), 5200000u);
  EXPECT_EQ(machine.files_read,
            (std::vector<std::string>{"/sys/devices/system/cpu/cpu6/cpufreq/cpuinfo_max_freq",
                                      "/sys/devices/system/cpu/cpu6/cpufreq/scaling_driver",
                                      "/sys/devices/system/cpu/cpu6/acpi_cppc/highest_perf"}));
  for (const int32_t outside : {-1, 2, 40}) {
    machine.files_read.clear();
    EXPECT_TRUE(probe_linux_system(x86_cpufreq_request(outside), machine).processors.empty());
    EXPECT_TRUE(machine.files_read.empty()) << outside;
  }
}

TEST(OsMaxFrequency, NoSysfsAtAll) {
  test::system_tree tree;
  test::tree_platform machine(tree, {0});
  const linux_system sys = probe_linux_system(x86_cpufreq_request(0), machine);
  ASSERT_EQ(sys.processors.size(), 1u);
  EXPECT_EQ(x86_os_max_frequency_khz(sys.processors.front()), std::nullopt);
}

// Each file only where the one before says it is needed: without cpufreq the
// driver alone; with an untrusted driver no maximum; acpi_cppc/ only for
// acpi-cpufreq.
TEST(OsMaxFrequency, StagedReadsOnlyWhatItNeeds) {
  const std::string cpu0 = "/sys/devices/system/cpu/cpu0/";
  const struct {
    const char* driver;  // nullptr: no cpufreq
    std::vector<std::string> read;
  } cases[] = {
      {nullptr, {cpu0 + "cpufreq/scaling_driver"}},
      {"cppc_cpufreq", {cpu0 + "cpufreq/scaling_driver"}},
      {"intel_pstate", {cpu0 + "cpufreq/scaling_driver", cpu0 + "cpufreq/cpuinfo_max_freq"}},
      {"acpi-cpufreq", {cpu0 + "cpufreq/scaling_driver", cpu0 + "acpi_cppc/highest_perf"}},
  };
  for (const auto& c : cases) {
    test::system_tree tree;
    if (c.driver != nullptr) {
      tree.file(cpu0 + "cpufreq/scaling_driver", std::string(c.driver) + "\n");
      tree.file(cpu0 + "cpufreq/cpuinfo_max_freq", "4000000\n");
    }
    test::tree_platform machine(tree, {0});
    read_x86_os_max_frequency_khz(machine, 0);
    EXPECT_EQ(machine.files_read, c.read) << (c.driver != nullptr ? c.driver : "none");
  }
}

}  // namespace
}  // namespace wafertop
