// Register fields after the Intel SDM volume 2A, CPUID: leaf 16H.
#include "arch/x86/frequency.hpp"

#include "arch/x86/cpuid.hpp"
#include "arch/x86/missing_leaf.hpp"
#include "cli/diagnostics.hpp"
#include "machine/value_ranges.hpp"

namespace wafertop {

frequency_record probe_frequency(const cpu_record& cpu) {
  frequency_record freq;
  if (cpu.max_std_level < 0x16) {
    report_missing_leaf(cpu, {"frequency information", 0x16});
    return freq;
  }
  // CPUID.16H:EAX[15:0] is the base, CPUID.16H:EBX[15:0] the maximum frequency
  // in MHz; both registers are taken whole.
  const cpuid_regs r = cpuid_query(0x16, 0);
  freq.base_mhz = static_cast<int32_t>(r.eax);
  freq.max_mhz = static_cast<int32_t>(r.ebx);
  if (freq.base_mhz == 0) {
    report_warning("Read base CPU frequency from CPUID and got 0 MHz");
    freq.base_mhz = -1;
  }
  if (freq.max_mhz == 0) {
    report_warning("Read max CPU frequency from CPUID and got 0 MHz");
    freq.max_mhz = -1;
  } else if (!FREQUENCY_MHZ.holds(r.ebx)) {
    freq.max_mhz = -1;  // no clock: the next source is asked
  }
  return freq;
}

}  // namespace wafertop
