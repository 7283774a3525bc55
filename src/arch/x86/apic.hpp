#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "platform/platform.hpp"

// The topology of an Intel system from the APIC IDs of its logical processors:
// a walk over the processors records what it reads on each (its APIC ID, and
// on hybrid processors its core type, caches and frequency);
// the APIC IDs split into package, core and SMT numbers with masks derived from
// CPUID, and counting the distinct numbers over that list gives sockets, threads
// per core and caches per level.
namespace wafertop {

// Index of the highest set bit; nothing for 0.
std::optional<uint32_t> highest_bit(uint64_t value);

// Bits needed to number `count` items (log2 rounded up) and their mask. A count
// of 0 numbers like 1: width 0, empty mask.
struct id_bits {
  uint32_t mask = 0;
  uint32_t width = 0;
  friend bool operator==(const id_bits&, const id_bits&) = default;
};
id_bits id_mask(uint32_t count);

// The subleaves of leaf 0xB before the first one with EBX 0 (at most
// MAX_SUBLEAVES). Empty when the processor does not enumerate x2APIC topology.
std::vector<cpuid_regs> read_leaf_0b();

// Masks from the x2APIC levels of leaf 0xB; also sets topo.smt_supported from the
// SMT level. False (with an error) when there is no SMT level.
bool masks_from_leaf_0b(const std::vector<cpuid_regs>& subleaves, apic_record& apic,
                        topology_record& topo);

// Masks from CPUID.01H:EBX (logical IDs per package) and CPUID.(EAX=04H,ECX=0):EAX
// (core IDs per package) on processors without leaf 0xB.
void masks_from_legacy_leaves(uint32_t leaf1_ebx, uint32_t leaf4_eax, apic_record& apic);

// For each descriptor of leaf 4 that belongs to a level (L1i, L1d, L2, L3), its
// level and the low APIC-ID bits that differ between the logical processors
// sharing that cache.
std::vector<cache_sharing> cache_masks_from_leaf_4(const std::vector<cpuid_regs>& descriptors);

// The APIC ID of the processor the program runs on: the 32-bit x2APIC ID of
// leaf 0xB, or the 8-bit initial APIC ID of leaf 1.
uint32_t read_apic_id(bool x2apic);

// The walk of the APIC method over processors 0..n-1: each processor's APIC ID
// and the SMT mask, and on a hybrid processor its own facts as well; nothing
// (with an error) when a binding is refused.
std::optional<std::vector<processor_record>> collect_apic_ids(const cpu_record& cpu, int32_t n,
                                                              bool x2apic, uint32_t smt_mask);

uint32_t package_number(uint32_t apic_id, const apic_record& apic);
uint32_t smt_number(uint32_t apic_id, const apic_record& apic);
// The core a processor belongs to, unique in the system: its APIC ID without
// the SMT bits.
uint32_t core_number(uint32_t apic_id, const apic_record& apic);
uint32_t cache_domain(uint32_t apic_id, uint32_t cache_mask);

// How many different values `values` holds (reorders them).
uint32_t count_distinct(std::vector<uint32_t>& values);

// Sockets, threads per core, logical and physical cores per package (the
// processors and their distinct cores, over the packages), and num_caches of
// each level with a descriptor, from the APIC IDs of all processors.
void count_ids(const std::vector<processor_record>& processors, const apic_record& apic,
               topology_record& topo, cache_record& cach);

// The whole method; false when it stopped early (refused binding, no SMT level).
bool topology_from_apic(const cpu_record& cpu, topology_record& topo, cache_record& cach);

// a / b but at least 1, and a (at least 1) when b is 0: a count of cores or
// packages on a running system is never 0.
uint32_t quotient_at_least_one(uint32_t a, uint32_t b);

}  // namespace wafertop
