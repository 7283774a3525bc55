#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "arch/aarch64/arm_record.hpp"

// The kinds of core of an AArch64 machine and how they are counted: a kind is
// one (implementer, part) of MIDR_EL1; a core is one set of thread siblings
// (every processor alone where the system gives none), of the kind of its
// first processor.
namespace wafertop {

struct arm_core_type {
  uint32_t implementer = 0;
  uint32_t part = 0;
  bool midr_known = false;          // false: the processors whose MIDR could not be read
  std::size_t first_processor = 0;  // its first processor, whose MIDR stands for the type
  uint64_t cores = 0;
  uint64_t threads = 0;
  std::optional<uint64_t> capacity;      // its highest processor's cpu_capacity
  std::optional<uint32_t> os_max_mhz;    // its highest processor's maximum from the system
  std::optional<uint32_t> measured_mhz;  // measured on one of its processors
  // The maximum in MHz: the system's, else the measured one.
  std::optional<uint32_t> max_mhz() const;
};

// Largest first: the highest cpu_capacity, then the highest maximum clock,
// then the most cores; otherwise in the order their first processors come.
std::vector<arm_core_type> arm_core_types(const arm_record& r);

// The rank of processor i's kind in that order (0: the largest).
std::size_t core_type_rank(const std::vector<arm_core_type>& types, const arm_record& r,
                           std::size_t i);

// Sockets: the distinct package_cpus_list sets where every processor has one,
// else one; one also where those packages do not all hold the same kinds of
// core in the same counts (some kernels number a phone's clusters as packages).
uint32_t arm_socket_count(const arm_record& r, const std::vector<arm_core_type>& types);

// Whether some core runs more than one thread.
bool arm_smt_enabled(const arm_record& r);

}  // namespace wafertop
