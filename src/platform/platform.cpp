#include "platform/platform.hpp"

#include <algorithm>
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

// A plain pointer: nothing to construct or destroy per thread.
thread_local cpuid_answers* thread_answers = nullptr;

}  // namespace

namespace {

template <typename Answers>
auto first_not_below(Answers& answers, uint64_t k) {
  return std::lower_bound(answers.begin(), answers.end(), k,
                          [](const auto& answer, uint64_t x) { return answer.first < x; });
}

}  // namespace

const cpuid_regs* cpuid_answers::find(uint32_t leaf, uint32_t subleaf) const {
  const uint64_t k = key(leaf, subleaf);
  const auto it = first_not_below(answers_, k);
  return it == answers_.end() || it->first != k ? nullptr : &it->second;
}

void cpuid_answers::keep(uint32_t leaf, uint32_t subleaf, const cpuid_regs& regs) {
  const uint64_t k = key(leaf, subleaf);
  if (answers_.empty() || answers_.back().first < k) {
    answers_.emplace_back(k, regs);
    return;
  }
  const auto it = first_not_below(answers_, k);
  if (it == answers_.end() || it->first != k) answers_.emplace(it, k, regs);
}

cpuid_answers& current_cpuid_answers() {
  return thread_answers != nullptr ? *thread_answers : answers();
}

cpuid_answers_scope::cpuid_answers_scope(cpuid_answers& answers) : previous_(thread_answers) {
  thread_answers = &answers;
}

cpuid_answers_scope::~cpuid_answers_scope() {
  thread_answers = previous_;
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
  replace_platform(std::move(p));
}

std::unique_ptr<platform> replace_platform(std::unique_ptr<platform> p) {
  std::unique_ptr<platform> previous = std::exchange(installed(), std::move(p));
  answers().forget();
  return previous;
}

}  // namespace wafertop
