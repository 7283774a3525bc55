#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/emulator.hpp"
#include "support/process.hpp"

namespace wafertop::test {
namespace {

// The emulator's RISC-V models give the auxiliary vector and the vlenb CSR of
// their extensions (it answers no riscv_hwprobe): each runs the host-register
// test of this program, which checks the answers against what the model sets.
struct emulated_model {
  const char* model;  // qemu-riscv64 -cpu
  const char* hwcap;  // AT_HWCAP
  const char* vlenb;  // "none" where the read faults
};

// clang-format off
constexpr emulated_model MODELS[] = {
    {"rv64",                                 "0x112D",   "none"},
    {"sifive-u54",                           "0x112D",   "none"},
    {"rv64,v=true,vext_spec=v1.0,vlen=128",  "0x20112D", "0x10"},
    {"rv64,v=true,vext_spec=v1.0,vlen=256",  "0x20112D", "0x20"},
    {"rv64,v=true,vext_spec=v1.0,vlen=1024", "0x20112D", "0x80"},
};
// clang-format on

bool emulated_riscv64() {
  return under_emulator() && std::string(WAFERTOP_TARGET_ARCH) == "riscv64";
}

TEST(EmulatedRiscv64, EachModelGivesItsHwcapAndVectorLength) {
  if (!emulated_riscv64())
    GTEST_SKIP() << "needs the riscv64 build, whose tests run under qemu-riscv64 (preset riscv64)";
  // The emulator shows this test program its own path as /proc/self/exe.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const emulated_model& m : MODELS) {
    SCOPED_TRACE(m.model);
    std::vector<std::string> argv = emulator_command();
    argv.insert(argv.begin() + 1, {"-cpu", m.model});
    argv.insert(argv.end(), {self, "--gtest_filter=HostRegisters.Riscv64AnswersThroughTheKernel"});
    const process_result r = run_process(argv, {std::string("WAFERTOP_EXPECT_HWCAP=") + m.hwcap,
                                                std::string("WAFERTOP_EXPECT_VLENB=") + m.vlenb});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
}  // namespace wafertop::test
