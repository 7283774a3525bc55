#pragma once

#include <cstdint>
#include <optional>

// The vlenb CSR, for the 64-bit RISC-V hardware platform.
namespace wafertop {

// Reads vlenb (CSR 0xC22, VLEN / 8) with csrr on the processor the calling
// thread runs on. Linux enables the vector unit at a process's first vector
// access, so the read needs no set-up; where V is absent, off for the process,
// or the kernel has no vector support, it raises SIGILL, which is caught here
// around the one instruction: nothing then. Not for concurrent callers (the
// handler is the process's for the moment of the read).
std::optional<uint64_t> read_vlenb_catching_sigill();

}  // namespace wafertop
