#include "arch/aarch64/arm_facts.hpp"

#include <algorithm>
#include <set>

#include "arch/aarch64/arm_machine_name.hpp"
#include "arch/aarch64/arm_name.hpp"
#include "arch/aarch64/arm_parts.hpp"
#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "machine/cache_groups.hpp"
#include "machine/core_kinds.hpp"
#include "machine/peak.hpp"
#include "machine/value_ranges.hpp"
#include "platform/kernel_text.hpp"

namespace wafertop {
namespace {

constexpr uint32_t APPLE = 0x61;

// The table's row of a kind of core: its first processor's.
const arm_part_row* row_of(const arm_core_type& t, const arm_record& r) {
  if (!t.midr_known || t.first_processor >= r.processors.size()) return nullptr;
  const midr_fields m = midr_fields_of(r.processors[t.first_processor].midr.value_or(0));
  return find_arm_part(m.implementer, m.part, m.variant);
}

bool names_no_part(const arm_core_type& t) {
  return !t.midr_known || t.implementer == 0 || (t.implementer == APPLE && t.part == 0);
}

// The process of what named the machine, else of the largest kind's part.
std::optional<int64_t> process_of(const arm_machine_name& name, const arm_part_row* largest_row) {
  if (name.process_nm >= 1) return name.process_nm;
  if (largest_row != nullptr && largest_row->process_nm >= 1) return largest_row->process_nm;
  return std::nullopt;
}

// A vector length in bits; a length that is no vector's is unknown (the
// extension is then shown alone).
std::optional<uint32_t> vector_bits(const std::optional<uint32_t>& bytes, std::string_view source) {
  if (!bytes) return std::nullopt;
  if (arm_vector_length_known(*bytes)) return *bytes * 8;
  warn_ignored_value(source, *bytes, value_range{16, 256});
  return std::nullopt;
}

// "NEON", then "SVE" or "SVE2", then "SME" or "SME2": from the auxiliary
// vector, or where a dump has none, from the ID registers.
simd_facts simd_of(const arm_record& r) {
  simd_facts f;
  bool neon = false, sve = false, sve2 = false, sme = false, sme2 = false;
  if (r.hwcaps) {
    neon = (r.hwcaps->hwcap & HWCAP_ASIMD) != 0;
    sve = (r.hwcaps->hwcap & HWCAP_SVE) != 0;
    sve2 = (r.hwcaps->hwcap2 & HWCAP2_SVE2) != 0;
    sme = (r.hwcaps->hwcap2 & HWCAP2_SME) != 0;
    sme2 = (r.hwcaps->hwcap2 & HWCAP2_SME2) != 0;
  } else {
    const auto field = [&r](arm_register reg, unsigned shift) -> std::optional<uint64_t> {
      const auto v = r.registers[reg];
      return v ? std::optional<uint64_t>{(*v >> shift) & 0xF} : std::nullopt;
    };
    // ID_AA64PFR0_EL1.AdvSIMD [23:20] (0xF: none), .SVE [35:32];
    // ID_AA64ZFR0_EL1.SVEver [3:0]; ID_AA64PFR1_EL1.SME [27:24].
    const auto simd = field(ARM_ID_AA64PFR0_EL1, 20);
    neon = simd && *simd != 0xF;
    sve = field(ARM_ID_AA64PFR0_EL1, 32).value_or(0) >= 1;
    sve2 = sve && field(ARM_ID_AA64ZFR0_EL1, 0).value_or(0) >= 1;
    const uint64_t sme_level = field(ARM_ID_AA64PFR1_EL1, 24).value_or(0);
    sme = sme_level >= 1;
    sme2 = sme_level >= 2;
  }
  const auto add = [&f](const char* name, std::optional<uint32_t> bits) {
    f.units.push_back(simd_unit{name, name, bits});
  };
  if (neon) add("NEON", std::nullopt);
  if (sve || sve2) add(sve2 ? "SVE2" : "SVE", vector_bits(r.sve_vl_bytes, "sve vector length"));
  if (sme || sme2) add(sme2 ? "SME2" : "SME", vector_bits(r.sme_vl_bytes, "sme vector length"));
  return f;
}

core_facts cores_of(const arm_record& r, const std::vector<arm_core_type>& types) {
  core_facts f;
  f.sockets = arm_socket_count(r, types);
  for (const arm_core_type& t : types)
    f.cores += t.cores;
  f.threads = r.processors.size();
  f.cores_per_socket = f.cores / f.sockets;
  f.threads_per_socket = f.threads / f.sockets;
  f.smt_enabled = f.smt_supported = arm_smt_enabled(r);
  return f;
}

// The level's caches (index of cache_record::level(): L1i, L1d, L2, L3).
bool cache_in_level(const arm_cache& c, std::size_t level) {
  switch (level) {
    case 0:
      return c.level == 1 && c.kind == ARM_CACHE_INSTRUCTION;
    case 1:
      return c.level == 1 && c.kind == ARM_CACHE_DATA;
    default:
      return c.level == level && c.kind != ARM_CACHE_INSTRUCTION;
  }
}

// The caches the system describes, each once, in the order found, at its
// report level; its size ranks by the kind of core of the first processor it
// serves (largest kind first), then by that processor's own cpu_capacity
// (highest first: the GB10's two level-3 caches each serve five cores of
// either kind, and the one of the faster cluster leads), then by that
// processor.
std::vector<found_cache> found_caches(const arm_record& r,
                                      const std::vector<arm_core_type>& types) {
  std::vector<found_cache> found;
  for (std::size_t k = 0; k < r.caches.size(); ++k) {
    const arm_cache& c = r.caches[k];
    if (!c.size_bytes) continue;
    const std::size_t i = c.first_processor;
    const uint64_t capacity = i < r.processors.size() ? r.processors[i].capacity.value_or(0) : 0;
    for (std::size_t level = 0; level < CACHE_LEVELS; ++level)
      if (cache_in_level(c, level))
        found.push_back(found_cache{
            level, *c.size_bytes, k, {core_type_rank(types, r, i), UINT64_MAX - capacity, i}});
  }
  return found;
}

// Whether the caches of the level can be counted: each one's list is believed.
bool level_countable(const arm_record& r, std::size_t level) {
  return std::all_of(r.caches.begin(), r.caches.end(), [level](const arm_cache& c) {
    return c.countable || !cache_in_level(c, level);
  });
}

// The sizes of the level; without a count where its lists are not believed
// (the sizes stay apart, and no total is made of them).
cache_facts caches_of(const arm_record& r, const std::vector<found_cache>& found,
                      std::size_t level) {
  cache_facts f;
  f.entries = group_cache_sizes(found, level, size_order::first_found);
  f.present = !f.entries.empty();
  if (!level_countable(r, level))
    for (cache_entry& e : f.entries)
      e.count = 0;
  return f;
}

// What each processor of the kind adds to the peak: its own maximum (MHz),
// else the kind's measured clock, times its core's FLOP/cycle.
std::vector<peak_unit> peak_units_of(const arm_record& r, const std::vector<arm_core_type>& types,
                                     std::size_t kind, const arm_part_row* row) {
  std::vector<peak_unit> units;
  for (std::size_t i = 0; i < r.processors.size(); ++i) {
    if (core_type_rank(types, r, i) != kind) continue;
    const std::optional<uint32_t> mhz =
        r.processors[i].os_max_mhz() ? r.processors[i].os_max_mhz() : types[kind].measured_mhz;
    peak_unit unit{1, std::nullopt, std::nullopt, false};
    if (mhz) unit.mhz = *mhz;
    if (row != nullptr && row->flop_per_cycle > 0) {
      unit.flop_per_cycle = static_cast<uint64_t>(row->flop_per_cycle);
      unit.estimated = row->flop_estimated;
    }
    units.push_back(unit);
  }
  return units;
}

std::optional<std::string> midr_text(const std::optional<uint64_t>& midr) {
  if (!midr) return std::nullopt;
  return format_text("0x%.16llX", static_cast<unsigned long long>(*midr));
}

// "r4p1": MIDR_EL1's variant [23:20] and revision [3:0].
std::optional<std::string> revision_text(const std::optional<uint64_t>& midr) {
  if (!midr) return std::nullopt;
  return format_text("r%up%u", static_cast<unsigned>((*midr >> 20) & 0xF),
                     static_cast<unsigned>(*midr & 0xF));
}

// One kind of core: listed by its short name in the order of the kinds
// (largest first), named by its microarchitecture, known by its MIDR.
core_kind kind_of(const arm_record& r, const std::vector<arm_core_type>& types, std::size_t kind,
                  const std::string& uarch) {
  const arm_core_type& t = types[kind];
  core_kind k;
  k.label = std::string(short_uarch_name(uarch));
  k.label_rank = kind;
  k.label_spaced = true;
  // A part the table lacks has no name of its own ("Unknown" in the lines only).
  const arm_part_row* row = row_of(t, r);
  if (row != nullptr) k.type = uarch;
  std::optional<uint64_t> midr;
  if (t.first_processor < r.processors.size()) midr = r.processors[t.first_processor].midr;
  k.identity = {{"midr", midr_text(midr)}, {"revision", revision_text(midr)}};
  k.cores = t.cores;
  k.threads = t.threads;
  if (const auto mhz = t.max_mhz()) {
    k.max_frequency_mhz = *mhz;
    k.max_frequency_source = t.os_max_mhz ? FREQUENCY_OS : FREQUENCY_MEASURED;
  }
  k.peak_units = peak_units_of(r, types, kind, row);
  return k;
}

}  // namespace

std::vector<std::string> arm_uarch_names(const std::vector<arm_core_type>& types,
                                         const arm_record& r) {
  std::vector<std::string> names;
  for (const arm_core_type& t : types) {
    const arm_part_row* row = row_of(t, r);
    names.emplace_back(row != nullptr ? std::string(row->uarch) : STRING_UNKNOWN);
    if (row != nullptr || names_no_part(t)) continue;
    const midr_fields m = midr_fields_of(r.processors[t.first_processor].midr.value_or(0));
    report_internal_error(
        "Unknown ARM part detected: implementer 0x%.2X, part 0x%.3X, variant 0x%X", m.implementer,
        m.part, m.variant);
  }
  return names;
}

name_facts arm_name_facts(const arm_record& r, const std::vector<arm_core_type>& types) {
  arm_machine_name n = name_arm_machine(r, types);
  return name_facts{n.full, n.short_name};
}

machine_facts arm_report_facts(const arm_record& r) {
  const std::vector<arm_core_type> types = arm_core_types(r);
  const std::vector<std::string> uarchs = arm_uarch_names(types, r);
  machine_facts facts;
  facts.architecture = machine_architecture::aarch64;
  const arm_core_type* largest = types.empty() ? nullptr : &types.front();
  const auto maker = largest != nullptr && largest->midr_known
                         ? arm_maker_name(largest->implementer)
                         : std::nullopt;
  facts.vendor = maker ? std::string(*maker) : STRING_UNKNOWN;
  const arm_machine_name name = name_arm_machine(r, types);
  facts.name = name_facts{name.full, name.short_name};
  facts.chip = name.chip;
  facts.logo = name.logo;
  facts.process_nm = process_of(name, largest != nullptr ? row_of(*largest, r) : nullptr);
  facts.topology = cores_of(r, types);
  facts.simd = simd_of(r);
  const std::vector<found_cache> found = found_caches(r, types);
  for (std::size_t i = 0; i < CACHE_LEVELS; ++i)
    facts.caches[i] = caches_of(r, found, i);
  for (std::size_t t = 0; t < types.size(); ++t)
    facts.core_kinds.push_back(kind_of(r, types, t, uarchs[t]));
  facts.uarch = kind_names(facts.core_kinds);
  take_highest_frequency(facts);
  facts.kinds_json = core_kinds_json{true, true};
  const peak_estimate peak = estimate_peak(facts.core_kinds);
  facts.peak_flops = peak.flops;
  facts.peak_estimated = peak.estimated;
  return facts;
}

}  // namespace wafertop
