/*
 * Groups the processors of a record into kinds of core and derives the socket count and SMT state
 * from the same record. arm_core_types makes one pass over the processors, then sorts the kinds,
 * so an index into its result is also a rank. core_type_rank and arm_socket_count look processors
 * up in that sorted vector and therefore need the types built from the same record.
 */
#include "arch/aarch64/arm_core_types.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "arch/aarch64/arm_os_frequency.hpp"

namespace wafertop {
namespace {

// Processors without a readable MIDR form a kind of their own.
std::tuple<bool, uint32_t, uint32_t> kind_of(const arm_processor& p) {
  if (!p.midr) return {false, 0, 0};
  const midr_fields m = midr_fields_of(*p.midr);
  return {true, m.implementer, m.part};
}

// The set that names processor p's core: its thread siblings, or itself.
cpu_ranges core_of(const arm_processor& p) {
  // A sibling list that leaves out its own processor is ignored, so the processor counts as a core
  // alone.
  if (p.siblings && p.siblings->contains(p.cpu_id)) return *p.siblings;
  return cpu_ranges::single(p.cpu_id);
}

template <typename T>
void keep_highest(std::optional<T>& best, const std::optional<T>& v) {
  // An absent value never replaces a known one, so best stays empty only while no processor has
  // given a value.
  if (v && (!best || *v > *best)) best = v;
}

bool larger(const arm_core_type& a, const arm_core_type& b) {
  // An unknown capacity or clock compares as 0 and so sorts behind a known one.
  const uint64_t ca = a.capacity.value_or(0), cb = b.capacity.value_or(0);
  if (ca != cb) return ca > cb;
  const uint32_t fa = a.max_mhz().value_or(0), fb = b.max_mhz().value_or(0);
  if (fa != fb) return fa > fb;
  return a.cores > b.cores;
}

// The index of the kind among the types; types.size() where it is none of them.
std::size_t find_kind(const std::vector<arm_core_type>& types,
                      const std::tuple<bool, uint32_t, uint32_t>& kind) {
  for (std::size_t t = 0; t < types.size(); ++t)
    if (std::tuple{types[t].midr_known, types[t].implementer, types[t].part} == kind) return t;
  return types.size();
}

// The index of processor p's kind (0 where the types miss it).
std::size_t type_index(const std::vector<arm_core_type>& types, const arm_processor& p) {
  const std::size_t t = find_kind(types, kind_of(p));
  // The fallback keeps the result usable as an index as long as types is not empty.
  return t < types.size() ? t : 0;
}

}  // namespace

std::optional<uint32_t> arm_core_type::max_mhz() const {
  return os_max_mhz ? os_max_mhz : measured_mhz;
}

std::vector<arm_core_type> arm_core_types(const arm_record& r) {
  std::vector<arm_core_type> types;
  std::set<cpu_ranges> cores_seen;
  for (std::size_t i = 0; i < r.processors.size(); ++i) {
    const arm_processor& p = r.processors[i];
    const auto kind = kind_of(p);
    const std::size_t t = find_kind(types, kind);
    if (t == types.size()) {
      arm_core_type type;
      std::tie(type.midr_known, type.implementer, type.part) = kind;
      // This is an index into r.processors, not the system's CPU number.
      type.first_processor = i;
      types.push_back(type);
    }
    arm_core_type& of_p = types[t];
    ++of_p.threads;
    // Siblings yield the same set, and only its first insertion counts: processors 0 to 3 with the
    // lists 0-1 and 2-3 make four threads but two cores.
    if (cores_seen.insert(core_of(p)).second) ++of_p.cores;
    keep_highest(of_p.capacity, p.capacity);
    keep_highest(of_p.os_max_mhz, p.os_max_mhz());
    keep_highest(of_p.measured_mhz, arm_measured_mhz(p.measured_mhz));
  }
  // The sort must be stable so that kinds equal in capacity, clock and cores keep the order of
  // their first processors.
  std::stable_sort(types.begin(), types.end(), larger);
  return types;
}

std::size_t core_type_rank(const std::vector<arm_core_type>& types, const arm_record& r,
                           std::size_t i) {
  return i < r.processors.size() ? type_index(types, r.processors[i]) : types.size();
}

uint32_t arm_socket_count(const arm_record& r, const std::vector<arm_core_type>& types) {
  // Per package: the processors of each kind.
  std::map<cpu_ranges, std::vector<uint64_t>> packages;
  for (const arm_processor& p : r.processors) {
    if (!p.package) return 1;
    std::vector<uint64_t>& counts = packages[*p.package];
    // The first processor of a package gets a zero for every kind; later calls change nothing.
    // Equal lengths make the vectors comparable below.
    counts.resize(types.size());
    ++counts[type_index(types, p)];
  }
  if (packages.empty()) return 1;
  // With two kinds, packages counting {4, 0} and {0, 4} differ and give one socket, while {4, 4}
  // twice gives two.
  const std::vector<uint64_t>& first = packages.begin()->second;
  for (const auto& [set, counts] : packages)
    if (counts != first) return 1;
  return static_cast<uint32_t>(std::min<std::size_t>(packages.size(), UINT32_MAX));
}

bool arm_smt_enabled(const arm_record& r) {
  return std::any_of(r.processors.begin(), r.processors.end(), [](const arm_processor& p) {
    return p.siblings && p.siblings->contains(p.cpu_id) && p.siblings->count() > 1;
  });
}

}  // namespace wafertop
