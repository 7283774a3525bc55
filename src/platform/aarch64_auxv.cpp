/*
 * Passes lookups to getauxval, so its missing-entry result of 0 stands.
 */
#include "platform/aarch64_auxv.hpp"

#include <sys/auxv.h>

namespace wafertop {

uint64_t auxiliary_vector_entry(unsigned long type) {
  return getauxval(type);
}

}  // namespace wafertop
