#pragma once

#include <array>
#include <cstdint>

#include "arch/x86/cpu_record.hpp"

namespace wafertop {

enum hypervisor_vendor : int32_t {
  HYPERVISOR_KVM = 0,
  HYPERVISOR_QEMU = 1,
  HYPERVISOR_HYPERV = 2,
  HYPERVISOR_VMWARE = 3,
  HYPERVISOR_XEN = 4,
  HYPERVISOR_PARALLELS = 5,
  HYPERVISOR_UNKNOWN = 6,
};

struct hypervisor_entry {
  const char* signature;  // CPUID.40000000H:EBX,ECX,EDX as a C string
  const char* name;
};

inline constexpr std::array<hypervisor_entry, 7> hypervisor_table{{
    // signature        display name
    {"KVMKVMKVM", "KVM"},  // nine characters and three zero bytes
    {"TCGTCGTCGTCG", "QEMU"},
    {"Microsoft Hv", "Microsoft Hyper-V"},
    {"VMwareVMware", "VMware"},
    {"XenVMMXenVMM", "Xen"},
    {"lrpepyh vr", "Parallels"},  // ten characters and two zero bytes
    {nullptr, "Unknown"},
}};

// Given CPUID.01H:ECX[31] (hypervisor present).
hypervisor_record probe_hypervisor(bool present_bit);

}  // namespace wafertop
