/*
 * Compares the given processor count with the platform's online count and prints an error line
 * when it is smaller.
 */
#include "probe/processor_set.hpp"

#include "cli/diagnostics.hpp"
#include "platform/platform.hpp"

namespace wafertop {

void report_unavailable_processors(int32_t available) {
  if (available <= 0) return;  // the topology probe reports that itself
  const int32_t online = current_platform().online_processor_count();
  // An online count of zero or less also ends here, without a message.
  if (available >= online) return;
  report_error(
      "Only %d of the %d online logical processors are available to this process; sockets, "
      "cores, threads and cache totals count those %d only",
      available, online, available);
}

}  // namespace wafertop
