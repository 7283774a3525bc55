// Leaves 40000000H-4FFFFFFFH: the Intel SDM volume 2A (CPUID) reserves them, no
// processor answers there, and hypervisors answer in them by convention.
#include "arch/x86/hypervisor.hpp"

#include <cstring>
#include <string>

#include "arch/x86/cpuid.hpp"
#include "cli/diagnostics.hpp"

namespace wafertop {

hypervisor_record probe_hypervisor(bool present_bit) {
  hypervisor_record hv;
  if (!present_bit) return hv;
  hv.present = true;
  // CPUID.40000000H:EBX,ECX,EDX is the hypervisor's vendor signature.
  const cpuid_regs r = cpuid_query(0x40000000, 0);
  const std::string signature = regs_to_text(r.ebx, r.ecx, r.edx);
  hv.vendor = HYPERVISOR_UNKNOWN;
  for (std::size_t i = 0; i < HYPERVISOR_UNKNOWN; ++i) {
    if (std::strcmp(signature.c_str(), hypervisor_table[i].signature) == 0) {
      hv.vendor = static_cast<int32_t>(i);
      break;
    }
  }
  if (hv.vendor == HYPERVISOR_UNKNOWN)
    report_warning("Unknown hypervisor vendor: %s", printable_text(signature).c_str());
  hv.name = hypervisor_table[static_cast<std::size_t>(hv.vendor)].name;
  return hv;
}

}  // namespace wafertop
