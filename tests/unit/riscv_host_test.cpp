#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/platform.hpp"
#include "platform/riscv_hwprobe.hpp"

// The register access of a 64-bit RISC-V machine (the hardware, or
// qemu-riscv64 in the riscv64 preset), and what the other builds answer for it.
namespace wafertop {
namespace {

constexpr uint64_t letter(char c) {
  return uint64_t{1} << (c - 'a');
}

// An expectation the caller sets in the environment ("none" for an absent
// value), as the test that runs this one on each of the emulator's models does.
std::optional<std::string> expected(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string shown(std::optional<uint64_t> value) {
  if (!value) return "none";
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(*value));
  return text;
}

TEST(HostRegisters, Riscv64AnswersThroughTheKernel) {
  const auto host = make_host_platform();
  if (host->architecture() != machine_architecture::riscv64)
    GTEST_SKIP() << "this build is not for riscv64";
  EXPECT_EQ(host->cpuid(0, 0), cpuid_regs{});
  EXPECT_EQ(host->read_arm_register(ARM_MIDR_EL1), std::nullopt);
  // A hard-float program runs here: every processor has I, M, A, F, D and C.
  const std::optional<uint64_t> hwcap = host->riscv_hwcap();
  ASSERT_TRUE(hwcap);
  for (char c : {'i', 'm', 'a', 'f', 'd', 'c'})
    EXPECT_NE(*hwcap & letter(c), 0u) << c;

  // Where the kernel answers riscv_hwprobe, it says so for every processor and
  // gives the rv64ima user ABI.
  const int32_t count = host->logical_processor_count();
  const bool answers = host->riscv_hwprobe(0).has_value();
  for (int32_t i = 0; i < count; ++i) {
    const std::optional<riscv_hwprobe_values> values = host->riscv_hwprobe(i);
    ASSERT_EQ(values.has_value(), answers) << i;
    if (values) {
      EXPECT_EQ((*values)[HWPROBE_BASE_BEHAVIOR].value_or(0) & 1, 1u) << i;
    }
  }
  EXPECT_EQ(host->riscv_hwprobe(count), std::nullopt);
  EXPECT_EQ(host->riscv_hwprobe(-1), std::nullopt);

  // Asked even without V (the program itself asks only with V 1.0): the fault
  // is caught, and the answer is the same the second time.
  const std::optional<uint64_t> vlenb = host->riscv_vlenb();
  EXPECT_EQ(host->riscv_vlenb(), vlenb);
  if ((*hwcap & letter('v')) == 0) {
    EXPECT_EQ(vlenb, std::nullopt);
  } else if (vlenb) {
    EXPECT_GE(*vlenb, 4u);
    EXPECT_EQ(*vlenb & (*vlenb - 1), 0u) << *vlenb;
  }
  if (const auto want = expected("WAFERTOP_EXPECT_VLENB")) {
    EXPECT_EQ(shown(vlenb), *want);
  }
  if (const auto want = expected("WAFERTOP_EXPECT_HWCAP")) {
    EXPECT_EQ(shown(hwcap), *want);
  }
}

TEST(HostRegisters, OtherArchitecturesHaveNoneOfRiscv64s) {
  const auto host = make_host_platform();
  if (host->architecture() == machine_architecture::riscv64)
    GTEST_SKIP() << "this build is for riscv64";
  EXPECT_EQ(host->riscv_hwprobe(0), std::nullopt);
  EXPECT_EQ(host->riscv_hwcap(), std::nullopt);
  EXPECT_EQ(host->riscv_vlenb(), std::nullopt);
}

TEST(RiscvHwprobe, AKeyIsAnsweredWhereItComesBackAsAsked) {
  std::array<riscv_hwprobe_pair, HWPROBE_KEY_COUNT> pairs = hwprobe_question();
  for (std::size_t k = 0; k < pairs.size(); ++k)
    ASSERT_EQ(pairs[k].key, static_cast<int64_t>(k));
  pairs[HWPROBE_MVENDORID].value = 0x710;
  pairs[HWPROBE_IMA_EXT_0].value = ~uint64_t{0};  // all ones is kept: the reader judges it
  pairs[HWPROBE_CPUPERF_0] = {-1, 0};             // a key the kernel does not know
  pairs[HWPROBE_IMA_EXT_1] = {-1, 0};
  pairs[HWPROBE_ZICBOM_BLOCK_SIZE] = {3, 64};  // a key changed into another: not trusted
  const riscv_hwprobe_values values = hwprobe_answers(pairs);
  EXPECT_EQ(values[HWPROBE_MVENDORID], 0x710u);
  EXPECT_EQ(values[HWPROBE_MARCHID], 0u);
  EXPECT_EQ(values[HWPROBE_IMA_EXT_0], ~uint64_t{0});
  EXPECT_EQ(values[HWPROBE_CPUPERF_0], std::nullopt);
  EXPECT_EQ(values[HWPROBE_IMA_EXT_1], std::nullopt);
  EXPECT_EQ(values[HWPROBE_ZICBOM_BLOCK_SIZE], std::nullopt);
}

}  // namespace
}  // namespace wafertop
