#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The fuzzed entry points, shared by the libFuzzer targets and by the
// regression test that replays every seed and every input a fuzzer found.
// Each one aborts (with a line on standard error) when a run breaks a rule the
// program must keep whatever its input; the sanitizers catch the rest.
namespace wafertop::fuzz {

// Byte 0 chooses the environment and the mode (bit 0: POSIXLY_CORRECT set;
// bit 1: set to an empty value; bit 2: warnings shown; bit 6: the scanner on
// its own, with bit 3: opterr set, bit 4: no long-option table, bit 5: the
// all-arguments mode); the rest, split at zero bytes, is the argument vector
// after the program path (for the scanner on its own, the option string
// first).
void fuzz_command_line(const uint8_t* data, std::size_t size);

// The bytes up to the first zero byte are the value of --color.
void fuzz_color_value(const uint8_t* data, std::size_t size);

// The bytes describe a machine (see program_input.hpp); the whole program runs
// on it once per output: debug report, raw dump, JSON, and the report in each
// style.
void fuzz_program(const uint8_t* data, std::size_t size);

// The rest after byte 0 is a dump's text, read by the one dump reader whole and
// cut short after byte 0 / 256 of its bytes: each is malformed with a one-line
// reason, or a machine within the reader's bounds whose own dump reads back as
// that machine and writes as the same text again.
void fuzz_dump_reader(const uint8_t* data, std::size_t size);

// As fuzz_dump_reader, the rest made a dump of the Linux kind (a "system:"
// line added at its end where it has none), so that its reader reads every
// line; each processor is a system CPU of its own, and every file's content
// comes back from its own file line.
void fuzz_arm_dump(const uint8_t* data, std::size_t size);

// Bytes 0 to 7 are AT_HWCAP (little-endian; 0: none), byte 8 vlenb (0: not
// read) and, with bit 7 of byte 9, every processor answers riscv_hwprobe with
// AT_HWCAP's word as IMA_EXT_0 and VENDOR_EXT_THEAD_0; the rest, split at its
// first zero byte, is a 64-bit RISC-V /proc/cpuinfo and the device tree's root
// compatible. The machine they describe must name each processor's kind once,
// and every line about it must be one the report can print.
void fuzz_riscv_cpuinfo(const uint8_t* data, std::size_t size);

// Installs a sink that discards both output streams (once per process).
void discard_output();

// Ends the run with "fuzz harness: <what>" on standard error (abort): the
// input broke a rule the program keeps whatever its input.
[[noreturn]] void broken(const char* what);

}  // namespace wafertop::fuzz
