# Cross build for 64-bit RISC-V Linux with Debian's cross compiler
# (g++-riscv64-linux-gnu); the tests run under qemu-user (qemu-riscv64).
# Used by the `riscv64` preset.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)

set(RISCV64_TRIPLET riscv64-linux-gnu)
find_program(CMAKE_CXX_COMPILER NAMES ${RISCV64_TRIPLET}-g++ REQUIRED)
# GoogleTest, built from its sources for the target, is a C and C++ project.
find_program(CMAKE_C_COMPILER NAMES ${RISCV64_TRIPLET}-gcc REQUIRED)

# RISC-V has no byte-wide atomic instructions: GCC calls libatomic for them and
# links it only when the command line has -pthread. With this glibc (2.34 and
# later, libpthread merged into libc) Threads::Threads adds no -pthread, so
# every compile and link here gets it.
set(CMAKE_C_FLAGS_INIT "-pthread")
set(CMAKE_CXX_FLAGS_INIT "-pthread")

set(CMAKE_FIND_ROOT_PATH /usr/${RISCV64_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program built here runs through the emulator: the test discovery, the
# tests, and the programs the tests start. -L gives it the target's dynamic
# loader and libraries for a build that is not statically linked.
find_program(WAFERTOP_QEMU_RISCV64 qemu-riscv64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WAFERTOP_QEMU_RISCV64} -L /usr/${RISCV64_TRIPLET})
