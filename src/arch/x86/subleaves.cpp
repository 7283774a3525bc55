/*
 * Formats the limit warning for walk_subleaves, so the template's own header needs no diagnostics
 * include.
 */
#include "arch/x86/subleaves.hpp"

#include "cli/diagnostics.hpp"

namespace wafertop {

void warn_subleaf_limit(uint32_t leaf) {
  report_warning("Stopped reading cpuid leaf 0x%.8X after %d subleaves", leaf,
                 static_cast<int>(MAX_SUBLEAVES));
}

}  // namespace wafertop
