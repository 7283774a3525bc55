#include "platform/platform.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace wafertop {
namespace {

std::unique_ptr<platform>& installed() {
  static std::unique_ptr<platform> instance;
  return instance;
}

cpuid_answers& answers() {
  static cpuid_answers instance;
  return instance;
}

}  // namespace

const cpuid_regs* cpuid_answers::find(uint32_t leaf, uint32_t subleaf) const {
  const auto it = answers_.find(key(leaf, subleaf));
  return it == answers_.end() ? nullptr : &it->second;
}

void cpuid_answers::keep(uint32_t leaf, uint32_t subleaf, const cpuid_regs& regs) {
  answers_.emplace(key(leaf, subleaf), regs);
}

cpuid_answers& current_cpuid_answers() {
  return answers();
}

platform& current_platform() {
  auto& p = installed();
  if (!p) {
    // Every entry point installs its machine first; asking before that is a
    // fault of the caller (a test that forgot its fake), never a reason to run
    // on whatever processor happens to be underneath.
    std::fputs("wafertop: no platform installed before the first use of the machine\n", stderr);
    std::abort();
  }
  return *p;
}

void install_platform(std::unique_ptr<platform> p) {
  installed() = std::move(p);
  answers().forget();
}

}  // namespace wafertop
