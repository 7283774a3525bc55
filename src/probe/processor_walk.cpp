#include "probe/processor_walk.hpp"

#include "cli/diagnostics.hpp"
#include "probe/binding.hpp"

namespace wafertop {

bool bind_for_walk(int32_t i) {
  if (bind_to_processor(i)) return true;
  report_error("Failed binding to CPU %d", i);
  return false;
}

}  // namespace wafertop
