/*
 * Asks the kernel for one CPU's hwprobe values by a raw system call on a set of that CPU alone,
 * and keeps the pairs whose keys came back unchanged.
 */
#include "platform/riscv64_hwprobe.hpp"

#include <sys/syscall.h>
#include <unistd.h>

#include <array>

#include "platform/linux_cpu_set.hpp"

namespace wafertop {

std::optional<riscv_hwprobe_values> ask_riscv_hwprobe(std::size_t cpu) {
  std::array<riscv_hwprobe_pair, HWPROBE_KEY_COUNT> pairs = hwprobe_question();
  const bool answered = with_one_cpu(cpu, [&pairs](std::size_t bytes, cpu_set_t* set) {
    return syscall(RISCV_HWPROBE_SYSCALL, pairs.data(), pairs.size(), bytes, set, 0u) == 0;
  });
  if (!answered) return std::nullopt;
  return hwprobe_answers(pairs);
}

}  // namespace wafertop
