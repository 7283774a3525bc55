#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The kernel's riscv_hwprobe system call on 64-bit RISC-V Linux (6.4 and
// later): the caller fills the key of each pair, the kernel its value, for the
// set of CPUs asked about. No header of the C library here declares it, so the
// call and its pair are defined from the kernel's user ABI.
namespace wafertop {

// __NR_arch_specific_syscall (244) + 14.
inline constexpr long RISCV_HWPROBE_SYSCALL = 258;

// struct riscv_hwprobe { __s64 key; __u64 value; }: 16 bytes. The kernel sets
// the key of a pair it does not know to -1 (and its value to 0).
struct riscv_hwprobe_pair {
  int64_t key = 0;
  uint64_t value = 0;
};
static_assert(sizeof(riscv_hwprobe_pair) == 16, "the kernel's pair is two 64-bit words");

// The keys asked, 0 to 16, as the kernel numbers them.
enum riscv_hwprobe_key : uint8_t {
  HWPROBE_MVENDORID = 0,
  HWPROBE_MARCHID = 1,
  HWPROBE_MIMPID = 2,
  HWPROBE_BASE_BEHAVIOR = 3,  // bit 0: the rv64ima user ABI
  HWPROBE_IMA_EXT_0 = 4,      // extension bits (F and D, C, V, Zba, Zbb, Zbs, ...)
  HWPROBE_CPUPERF_0 = 5,
  HWPROBE_ZICBOZ_BLOCK_SIZE = 6,
  HWPROBE_HIGHEST_VIRT_ADDRESS = 7,
  HWPROBE_TIME_CSR_FREQ = 8,
  HWPROBE_MISALIGNED_SCALAR_PERF = 9,
  HWPROBE_MISALIGNED_VECTOR_PERF = 10,
  HWPROBE_VENDOR_EXT_THEAD_0 = 11,  // bit 0: XTheadVector
  HWPROBE_ZICBOM_BLOCK_SIZE = 12,
  HWPROBE_VENDOR_EXT_SIFIVE_0 = 13,
  HWPROBE_VENDOR_EXT_MIPS_0 = 14,
  HWPROBE_ZICBOP_BLOCK_SIZE = 15,
  HWPROBE_IMA_EXT_1 = 16,
};
inline constexpr std::size_t HWPROBE_KEY_COUNT = 17;

// What riscv_hwprobe answered for one processor: the value of each key the
// kernel knows, nothing for the others.
using riscv_hwprobe_values = std::array<std::optional<uint64_t>, HWPROBE_KEY_COUNT>;

// The pairs of one call, each key k in pair k.
constexpr std::array<riscv_hwprobe_pair, HWPROBE_KEY_COUNT> hwprobe_question() {
  std::array<riscv_hwprobe_pair, HWPROBE_KEY_COUNT> pairs{};
  for (std::size_t k = 0; k < pairs.size(); ++k)
    pairs[k].key = static_cast<int64_t>(k);
  return pairs;
}

// The kernel's answer to hwprobe_question(): a pair whose key came back as it
// was asked is answered; one set to -1 (or to anything else) is not.
constexpr riscv_hwprobe_values hwprobe_answers(
    const std::array<riscv_hwprobe_pair, HWPROBE_KEY_COUNT>& pairs) {
  riscv_hwprobe_values values{};
  for (std::size_t k = 0; k < pairs.size(); ++k)
    if (pairs[k].key == static_cast<int64_t>(k)) values[k] = pairs[k].value;
  return values;
}

}  // namespace wafertop
