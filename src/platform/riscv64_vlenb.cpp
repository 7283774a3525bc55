#include "platform/riscv64_vlenb.hpp"

#include <setjmp.h>
#include <signal.h>

namespace wafertop {
namespace {

sigjmp_buf fault_exit;

extern "C" void leave_faulting_read(int /*signal*/) {
  siglongjmp(fault_exit, 1);
}

// The CSR by its number, which every assembler takes without the V extension
// in its -march.
uint64_t execute_csrr_vlenb() {
  uint64_t value = 0;
  asm volatile("csrr %0, 0xc22" : "=r"(value));
  return value;
}

}  // namespace

std::optional<uint64_t> read_vlenb_catching_sigill() {
  struct sigaction catcher {};
  catcher.sa_handler = leave_faulting_read;
  sigemptyset(&catcher.sa_mask);
  struct sigaction previous {};
  if (sigaction(SIGILL, &catcher, &previous) != 0) return std::nullopt;
  // sigsetjmp saves the signal mask, so the jump out of the handler unblocks SIGILL.
  if (sigsetjmp(fault_exit, 1) == 0) {
    const uint64_t vlenb = execute_csrr_vlenb();
    sigaction(SIGILL, &previous, nullptr);
    return vlenb;
  }
  sigaction(SIGILL, &previous, nullptr);
  return std::nullopt;
}

}  // namespace wafertop
