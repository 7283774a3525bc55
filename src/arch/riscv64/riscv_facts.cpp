#include "arch/riscv64/riscv_facts.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

#include "arch/riscv64/riscv_cores.hpp"
#include "arch/riscv64/riscv_machine.hpp"
#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "linux/cpu_list_checks.hpp"
#include "linux/linux_probe.hpp"
#include "machine/cache_groups.hpp"
#include "machine/core_kinds.hpp"
#include "machine/peak.hpp"
#include "machine/value_ranges.hpp"

namespace wafertop {
namespace {

// cpuinfo_max_freq in MHz, where it is a clock.
std::optional<uint64_t> os_mhz(const linux_processor& p) {
  if (!p.max_khz) return std::nullopt;
  if (!FREQUENCY_KHZ.holds(*p.max_khz)) {
    warn_ignored_value(cpu_directory(p.cpu) + "cpufreq/cpuinfo_max_freq", *p.max_khz,
                       FREQUENCY_KHZ);
    return std::nullopt;
  }
  return *p.max_khz / 1000;
}

std::optional<std::string> id_text(const std::optional<uint64_t>& id) {
  if (!id) return std::nullopt;
  return format_text("0x%llX", static_cast<unsigned long long>(*id));
}

// The index of processor i's kind among the machine's kinds.
std::size_t kind_index(const riscv_machine& m, std::size_t i) {
  return i < m.kind_of_processor.size() ? m.kind_of_processor[i] : m.kinds.size();
}

// Each kind with its processors' cores (one per thread-siblings list, or per
// processor without one), threads, highest clock and what they add to the peak
// (every FLOP figure of the RISC-V tables is an estimate).
std::vector<core_kind> kinds_of(const riscv_record& r, const riscv_machine& m) {
  std::vector<core_kind> kinds(m.kinds.size());
  std::vector<std::set<std::pair<uint64_t, uint64_t>>> cores(m.kinds.size());
  const bool several = m.kinds.size() > 1;
  for (std::size_t k = 0; k < m.kinds.size(); ++k) {
    const riscv_kind_count& kc = m.kinds[k];
    core_kind& ck = kinds[k];
    const std::string_view name = riscv_core_text(kc.name);
    if (kc.name.row != nullptr) ck.type = std::string(name);
    ck.label = std::string(several ? riscv_short_core_name(name) : name);
    ck.label_rank = k;
    ck.label_spaced = true;
    ck.identity = {{"mvendorid", id_text(kc.kind.ids.mvendorid)},
                   {"marchid", id_text(kc.kind.ids.marchid)},
                   {"mimpid", id_text(kc.kind.ids.mimpid)}};
  }
  for (std::size_t i = 0; i < r.processors.size() && i < r.linux_facts.processors.size(); ++i) {
    const std::size_t k = kind_index(m, i);
    if (k >= kinds.size()) continue;
    const linux_processor& lp = r.linux_facts.processors[i];
    if (lp.capacity && !CPU_CAPACITY.holds(*lp.capacity))
      warn_ignored_value(cpu_directory(lp.cpu) + "cpu_capacity", *lp.capacity, CPU_CAPACITY);
    core_kind& ck = kinds[k];
    ++ck.threads;
    // A siblings list that cannot be believed: the processor is its own core.
    const bool siblings = own_list_usable(lp.siblings, lp.cpu, r.linux_facts.online);
    const uint64_t core = siblings && lp.siblings->first() ? *lp.siblings->first() : lp.cpu;
    cores[k].insert({lp.package && lp.package->first() ? *lp.package->first() : 0, core});
    std::optional<uint64_t> mhz = os_mhz(lp);
    frequency_source source = FREQUENCY_OS;
    if (!mhz && i < r.measured_mhz.size() && r.measured_mhz[i] &&
        FREQUENCY_MHZ.holds(*r.measured_mhz[i])) {
      mhz = *r.measured_mhz[i];
      source = FREQUENCY_MEASURED;
    }
    if (mhz && (!ck.max_frequency_mhz || static_cast<int64_t>(*mhz) > *ck.max_frequency_mhz)) {
      ck.max_frequency_mhz = static_cast<int64_t>(*mhz);
      ck.max_frequency_source = source;
    }
    const riscv_core_row* row = m.kinds[k].name.row;
    peak_unit unit{1, mhz, std::nullopt, true};
    if (row != nullptr && row->flop_per_cycle > 0)
      unit.flop_per_cycle = static_cast<uint64_t>(row->flop_per_cycle);
    ck.peak_units.push_back(unit);
  }
  // A kind measured on its first processor runs every processor at that clock.
  for (core_kind& ck : kinds)
    for (peak_unit& u : ck.peak_units)
      if (!u.mhz && ck.max_frequency_source == FREQUENCY_MEASURED && ck.max_frequency_mhz)
        u.mhz = static_cast<uint64_t>(*ck.max_frequency_mhz);
  for (std::size_t k = 0; k < kinds.size(); ++k)
    kinds[k].cores = cores[k].size();
  return kinds;
}

core_facts topology_of(const linux_system& sys, const std::vector<core_kind>& kinds) {
  core_facts f;
  std::set<uint64_t> packages;
  bool every_package = !sys.processors.empty();
  for (const linux_processor& p : sys.processors) {
    if (!p.package || !p.package->first())
      every_package = false;
    else
      packages.insert(*p.package->first());
  }
  f.sockets = every_package ? static_cast<uint32_t>(std::max<std::size_t>(packages.size(), 1)) : 1;
  for (const core_kind& k : kinds) {
    f.cores += k.cores;
    f.threads += k.threads;
  }
  f.cores_per_socket = f.cores / f.sockets;
  f.threads_per_socket = f.threads / f.sockets;
  f.smt_supported = f.smt_enabled = f.threads > f.cores;
  return f;
}

// The caches the system describes, each once (its level, type and shared
// list), ordered by the rank of the kind of core of the first processor found
// with it (largest first); a level with a list that cannot be believed is not
// `countable`.
std::vector<found_cache> found_caches(const riscv_record& r, const riscv_machine& m,
                                      const std::vector<std::size_t>& rank,
                                      std::array<bool, CACHE_LEVELS>& countable) {
  countable.fill(true);
  std::vector<found_cache> found;
  std::set<std::tuple<uint64_t, int, cpu_ranges>> seen;
  uint64_t sharing = 0;
  for (std::size_t i = 0; i < r.linux_facts.processors.size(); ++i) {
    const linux_processor& p = r.linux_facts.processors[i];
    const std::size_t k = i < r.processors.size() ? kind_index(m, i) : 0;
    const uint64_t kind_rank = k < rank.size() ? rank[k] : 0;
    for (const linux_cache_index& c : p.caches) {
      if (!c.type || c.level == 0 || c.level > 3) continue;
      // A cache without a list that can be believed serves its processor
      // alone, and its level cannot be counted.
      const bool believed = own_list_usable(c.shared, p.cpu, r.linux_facts.online);
      const cpu_ranges shared = believed ? *c.shared : cpu_ranges::single(p.cpu);
      if (!seen.insert({c.level, static_cast<int>(*c.type), shared}).second) continue;
      const std::size_t level = c.level == 1 ? (*c.type == linux_cache_type::instruction ? 0 : 1)
                                             : static_cast<std::size_t>(c.level);
      if (c.level == 1 && *c.type == linux_cache_type::unified) continue;
      if (c.level > 1 && *c.type == linux_cache_type::instruction) continue;
      const uint64_t bytes = c.size_bytes && CACHE_BYTES.holds(*c.size_bytes) ? *c.size_bytes : 0;
      if (!believed) countable[level] = false;
      found.push_back(found_cache{level, bytes, sharing++, {kind_rank, i, 0}});
    }
  }
  return found;
}

// Where each kind of core stands among them: the inverse of their order.
std::vector<std::size_t> ranks_of(const std::vector<std::size_t>& order) {
  std::vector<std::size_t> rank(order.size());
  for (std::size_t position = 0; position < order.size(); ++position)
    rank[order[position]] = position;
  return rank;
}

// The kinds of core in the order given, each listed at its place.
std::vector<core_kind> in_order(std::vector<core_kind> kinds,
                                const std::vector<std::size_t>& order) {
  std::vector<core_kind> ordered;
  for (const std::size_t k : order) {
    ordered.push_back(std::move(kinds[k]));
    ordered.back().label_rank = ordered.size() - 1;
  }
  return ordered;
}

}  // namespace

void report_unknown_riscv_cores(const riscv_machine& m) {
  for (const riscv_kind_count& k : m.kinds)
    if (riscv_reports_unknown_core(k.kind, k.name))
      report_internal_error("%s", riscv_unknown_core_text(k.kind).c_str());
}

namespace {

// What makes a kind of core larger: its highest cpu_capacity, then its highest
// clock (the system's, else a measured one), then its processors; values out
// of range count as none.
struct kind_size {
  uint64_t capacity = 0;
  uint64_t khz = 0;
  std::size_t processors = 0;
};

std::vector<kind_size> kind_sizes(const riscv_record& r, const riscv_machine& m) {
  std::vector<kind_size> sizes(m.kinds.size());
  for (std::size_t k = 0; k < m.kinds.size(); ++k)
    sizes[k].processors = m.kinds[k].processors;
  for (std::size_t i = 0; i < r.processors.size() && i < r.linux_facts.processors.size(); ++i) {
    const std::size_t k = kind_index(m, i);
    if (k >= sizes.size()) continue;
    const linux_processor& lp = r.linux_facts.processors[i];
    if (lp.capacity && CPU_CAPACITY.holds(*lp.capacity))
      sizes[k].capacity = std::max(sizes[k].capacity, *lp.capacity);
    uint64_t khz = lp.max_khz && FREQUENCY_KHZ.holds(*lp.max_khz) ? *lp.max_khz : 0;
    if (khz == 0 && i < r.measured_mhz.size() && r.measured_mhz[i] &&
        FREQUENCY_MHZ.holds(*r.measured_mhz[i]))
      khz = *r.measured_mhz[i] * 1000;
    sizes[k].khz = std::max(sizes[k].khz, khz);
  }
  return sizes;
}

}  // namespace

std::vector<std::size_t> riscv_kinds_largest_first(const riscv_record& r, const riscv_machine& m) {
  const std::vector<kind_size> sizes = kind_sizes(r, m);
  std::vector<std::size_t> order(sizes.size());
  for (std::size_t k = 0; k < order.size(); ++k)
    order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&sizes](std::size_t a, std::size_t b) {
    return std::tuple{sizes[a].capacity, sizes[a].khz, sizes[a].processors} >
           std::tuple{sizes[b].capacity, sizes[b].khz, sizes[b].processors};
  });
  return order;
}

const riscv_kind_count* riscv_largest_kind(const riscv_record& r, const riscv_machine& m) {
  const std::vector<std::size_t> order = riscv_kinds_largest_first(r, m);
  return order.empty() ? nullptr : &m.kinds[order.front()];
}

std::string riscv_name_of(const riscv_machine& m, const riscv_kind_count* largest) {
  return std::string(
      riscv_machine_name(m.chip, largest != nullptr ? largest->name : riscv_core_name{}));
}

machine_facts riscv_report_facts(const riscv_record& r) {
  const riscv_machine m = riscv_machine_of(r.processors, r.system);
  report_unknown_riscv_cores(m);
  const std::vector<std::size_t> order = riscv_kinds_largest_first(r, m);
  const riscv_kind_count* largest_kind = order.empty() ? nullptr : &m.kinds[order.front()];
  machine_facts facts;
  facts.architecture = machine_architecture::riscv64;
  facts.logo = logo_family::riscv;
  if (largest_kind != nullptr && largest_kind->kind.ids.mvendorid)
    if (const auto maker = riscv_maker_name(*largest_kind->kind.ids.mvendorid))
      facts.vendor = std::string(*maker);
  const std::string name = riscv_name_of(m, largest_kind);
  facts.name = name_facts{name, name};
  if (const auto nm = riscv_process_nm(m.chip)) facts.process_nm = *nm;
  facts.core_kinds = in_order(kinds_of(r, m), order);
  facts.kinds_json = core_kinds_json{true, true};
  facts.uarch = kind_names(facts.core_kinds);
  take_highest_frequency(facts);
  facts.topology = topology_of(r.linux_facts, facts.core_kinds);
  facts.isa = m.isa_text;
  facts.isa_extensions = m.isa.multi;
  const std::vector<std::string_view> names = riscv_simd_names(m.simd);
  if (!names.empty())
    facts.simd.units.push_back(
        simd_unit{std::string(names.front()),
                  m.simd.vector == RISCV_RVV_1_0 ? "RVV 1.0" : "XTheadVector", m.simd.vector_bits});
  std::array<bool, CACHE_LEVELS> countable{};
  const std::vector<found_cache> found = found_caches(r, m, ranks_of(order), countable);
  for (std::size_t i = 0; i < CACHE_LEVELS; ++i) {
    facts.caches[i].entries = group_cache_sizes(found, i, size_order::first_found);
    facts.caches[i].present = !facts.caches[i].entries.empty();
    // Sizes stay apart, and no total is made, where a list is not believed.
    if (!countable[i])
      for (cache_entry& e : facts.caches[i].entries)
        e.count = 0;
  }
  const peak_estimate peak = estimate_peak(facts.core_kinds);
  facts.peak_flops = peak.flops;
  facts.peak_estimated = peak.estimated;
  return facts;
}

}  // namespace wafertop
