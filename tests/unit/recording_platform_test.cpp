#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dump_reader.hpp"
#include "platform/host_thread.hpp"
#include "platform/recording_platform.hpp"
#include "platform/table_platform.hpp"
#include "probe/processor_walk.hpp"
#include "support/process.hpp"
#include "support/text.hpp"

namespace wafertop {
namespace {

using namespace std::string_literals;

// Two processors, cpu2 and cpu3, as the dump of two cores of a larger machine.
table_platform& install_two_cores() {
  std::string error;
  auto machine = parse_dump(test::read_file(test::test_data("aarch64/two-cores.dump")), error);
  EXPECT_TRUE(machine) << error;
  auto p = std::make_unique<table_platform>(std::move(machine).value_or(recorded_machine{}));
  table_platform& installed = *p;
  install_platform(std::move(p));
  return installed;
}

TEST(RecordingPlatform, EachFileReadOnceAndKeptWithItsProcessor) {
  table_platform& machine = install_two_cores();
  recorded_machine record;
  {
    recording_scope recording;
    platform& p = current_platform();
    EXPECT_NE(&p, &machine);
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(p.read_system_file("/sys/devices/system/cpu/cpu3/topology/core_id"), "3\n");
      EXPECT_EQ(p.read_system_file("/proc/device-tree/model"), "Test Board\0\n"s);
      EXPECT_FALSE(p.read_system_file("/sys/devices/system/cpu/cpu2/absent"));
      EXPECT_FALSE(p.read_system_file("/sys/devices/system/cpu/cpu9/topology/core_id"));
    }
    EXPECT_EQ(machine.file_read_count(), 4u);  // the second pass is answered from the record
    record = recording.take_record();
  }
  EXPECT_EQ(&current_platform(), &machine);  // put back when the recording ends
  ASSERT_EQ(record.processors.size(), 2u);
  EXPECT_EQ(record.architecture, machine_architecture::aarch64);
  EXPECT_EQ(record.processors[0].system_cpu, 2u);
  EXPECT_TRUE(record.processors[0].files.empty());  // its absent file is not kept
  EXPECT_EQ(record.processors[1].files,
            (recorded_files{{"/sys/devices/system/cpu/cpu3/topology/core_id", "3\n"}}));
  // The files of a directory of no processor of the machine are no processor's.
  EXPECT_EQ(record.system_files, (recorded_files{{"/proc/device-tree/model", "Test Board\0\n"s}}));
}

TEST(RecordingPlatform, RegistersAndFactsAsReadWhereTheyWereRead) {
  install_two_cores();
  recording_scope recording;
  platform& p = current_platform();
  // Before any binding the thread runs where it runs: its reads stand for
  // processor 0 until a read bound there gives the value.
  EXPECT_EQ(p.read_arm_register(ARM_ID_AA64PFR0_EL1), 0x1100000010112222u);
  ASSERT_TRUE(p.bind_to_processor(1));
  EXPECT_EQ(p.read_arm_register(ARM_MIDR_EL1), 0x410FD0C1u);
  EXPECT_FALSE(p.read_arm_register(ARM_ID_AA64PFR0_EL1));
  EXPECT_EQ(p.hwcaps(), (arm_hwcaps{0x400802, 0x800002}));
  EXPECT_EQ(p.sve_vector_length(), 32u);
  EXPECT_FALSE(p.sme_vector_length());
  EXPECT_EQ(p.measure_frequency_mhz(0), 2600u);
  recorded_machine record = recording.take_record();
  EXPECT_EQ(record.processors[0].arm_registers[ARM_ID_AA64PFR0_EL1], 0x1100000010112222u);
  EXPECT_FALSE(record.processors[0].arm_registers[ARM_MIDR_EL1]);
  EXPECT_EQ(record.processors[1].arm_registers[ARM_MIDR_EL1], 0x410FD0C1u);
  EXPECT_FALSE(record.processors[1].arm_registers[ARM_ID_AA64PFR0_EL1]);
  EXPECT_EQ(record.processors[0].clocks.measured_mhz, 2600u);
  EXPECT_EQ(record.hwcaps, (arm_hwcaps{0x400802, 0x800002}));
  EXPECT_EQ(record.sve_vl_bytes, 32u);
  EXPECT_FALSE(record.sme_vl_bytes);
  EXPECT_EQ(record.smbios_processor_version, std::nullopt);  // never asked

  // A bound read replaces what an unbound one left, and is never replaced.
  ASSERT_TRUE(p.bind_to_processor(0));
  p.read_arm_register(ARM_MIDR_EL1);
  record = recording.take_record();
  EXPECT_EQ(record.processors[0].arm_registers[ARM_MIDR_EL1], 0x410FD0C1u);
}

// Processor i answers MIDR_EL1 = 0x1000 + i on the thread bound there; the
// walk may visit the processors on threads of its own.
thread_local int32_t fake_bound = -1;

class parallel_arm_machine final : public platform {
 public:
  cpuid_regs cpuid(uint32_t, uint32_t) override { return {}; }
  int32_t logical_processor_count() override { return 64; }
  int32_t online_processor_count() override { return 64; }
  bool smt_switched_off() override { return false; }
  bool bind_to_processor(int32_t i) override {
    fake_bound = i;
    return true;
  }
  bool supports_parallel_walk() override { return true; }
  std::unique_ptr<joined_thread> start_thread(std::function<void()> work, int32_t) override {
    ++threads;
    return start_host_thread(std::move(work));
  }
  std::optional<terminal_size> get_terminal_size() override { return std::nullopt; }
  bool enable_escape_processing() override { return false; }
  machine_architecture architecture() override { return machine_architecture::aarch64; }
  std::optional<uint64_t> read_arm_register(arm_register r) override {
    if (r != ARM_MIDR_EL1 || fake_bound < 0) return std::nullopt;
    return 0x1000u + static_cast<uint64_t>(fake_bound);
  }
  int threads = 0;
};

TEST(RecordingPlatform, EachThreadOfTheWalkRecordsForItsOwnProcessor) {
  auto owned = std::make_unique<parallel_arm_machine>();
  const parallel_arm_machine& machine = *owned;
  install_platform(std::move(owned));
  recording_scope recording;
  ASSERT_TRUE(walk_processors(64, [](int32_t) {
    current_platform().read_arm_register(ARM_MIDR_EL1);
    return walk_on::next;
  }));
  const recorded_machine record = recording.take_record();
  EXPECT_GT(machine.threads, 0) << "the walk ran in turn";
  for (std::size_t i = 0; i < record.processors.size(); ++i)
    EXPECT_EQ(record.processors[i].arm_registers[ARM_MIDR_EL1], 0x1000u + i) << i;
}

}  // namespace
}  // namespace wafertop
