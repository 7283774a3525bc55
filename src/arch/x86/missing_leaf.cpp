/*
 * Formats one warning from the caller's description of a needed leaf; it never compares that leaf
 * with the maximum, so callers test the level first.
 */
#include "arch/x86/missing_leaf.hpp"

#include "cli/diagnostics.hpp"

namespace wafertop {

void report_missing_leaf(const cpu_record& cpu, const missing_leaf& missing) {
  const bool extended = missing.leaf >= 0x80000000u;
  // Absent parts are passed as empty strings, so the eight arguments always match the format; leaf
  // 7 with a standard maximum of 1 prints 0x00000007 and 0x00000001.
  report_warning("Can't read %s from cpuid%s (needed %slevel is 0x%.8X, max is 0x%.8X%s%s)%s",
                 missing.what, missing.how, extended ? "extended " : "", missing.leaf,
                 extended ? cpu.max_ext_level : cpu.max_std_level,
                 missing.names_topology_extensions ? " and topology_extensions=" : "",
                 missing.names_topology_extensions ? bool_text(cpu.topology_extensions) : "",
                 missing.then);
}

}  // namespace wafertop
