/*
 * Passes binding and processor counts to the current platform; binding first forgets the kept
 * CPUID answers, which would otherwise be served for the newly bound processor.
 */
#include "probe/binding.hpp"

#include "platform/platform.hpp"

namespace wafertop {

bool bind_to_processor(int32_t i) {
  current_cpuid_answers().forget();
  return current_platform().bind_to_processor(i);
}

int32_t logical_processor_total() {
  return current_platform().logical_processor_count();
}

int32_t online_processor_total() {
  return current_platform().online_processor_count();
}

bool smt_switched_off_by_system() {
  return current_platform().smt_switched_off();
}

}  // namespace wafertop
