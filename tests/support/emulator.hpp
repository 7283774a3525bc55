#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.hpp"

// A cross build's tests run under an emulator (qemu-aarch64 for the aarch64
// preset): the programs they start run under it too, and what only this
// machine itself has (its own processor's CPUID, its clock, its CPUs to bind
// to, a pseudo-terminal) is not what the emulated program sees.
namespace wafertop::test {

// The command that runs the built programs, before their path; empty when they
// run directly.
const std::vector<std::string>& emulator_command();
inline bool under_emulator() {
  return !emulator_command().empty();
}

// `program` (a built program's path) as a /bin/sh command word, behind the
// emulator where there is one.
std::string shell_command(const std::string& program);

// The program on one CPU model of the emulator.
process_result on_model(const char* model, const std::vector<std::string>& args);

// A model's raw dump (`raw`, as the model printed it), replayed by this host's
// own replay tool, gives the report and the object the model gives: the same
// output, diagnostics and status.
void expect_host_replay_like_model(const char* model, const std::string& raw);

}  // namespace wafertop::test

// Skips the test where the programs run under an emulator, saying what of the
// host machine it needs.
#define WAFERTOP_SKIP_UNDER_EMULATOR(needs)                                             \
  if (::wafertop::test::under_emulator())                                               \
  GTEST_SKIP() << "needs " << (needs) << " of the machine itself; the tests run under " \
               << ::wafertop::test::emulator_command().front()
