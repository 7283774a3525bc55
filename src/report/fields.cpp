#include "report/fields.hpp"

#include <algorithm>

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "machine/saturating.hpp"

namespace wafertop {
namespace {

// What a buffer of `size` characters, terminator included, keeps of a text.
std::string fit(std::string text, std::size_t size) {
  if (text.size() >= size) text.resize(size - 1);
  return text;
}

constexpr std::size_t PEAK_SIZE = 16;
constexpr std::size_t CORES_SIZE = 12;
constexpr std::size_t CORES_THREADS_SIZE = 26;
constexpr std::size_t UNIT_SIZE = 10;

// The units of a size, each 1024 times the one before.
constexpr const char* SIZE_UNITS[] = {"KB", "MB", "GB", "TB"};

// "%.4gKB" below 1 MiB, "%.4gMB" from there on, stepping up to GB and TB where
// the number would reach 10,000 in its unit (so that "%.4g" never writes an
// exponent), at most 9 characters. Returns false when the number cannot be
// formatted (every form is non-empty).
bool get_value_as_smallest_unit(std::string& text, uint64_t size) {
  std::size_t unit = size / 1024 >= 1024 ? 1 : 0;
  double value = static_cast<double>(size) / (unit == 0 ? 1024.0 : 1048576.0);
  while (value >= 9999.5 && unit + 1 < std::size(SIZE_UNITS)) {
    value /= 1024.0;
    ++unit;
  }
  // Past 10,000 TB (no cache, but a total of a hostile count) the whole number.
  if (value >= 9999.5) {
    text = format_text("%.0f%s", value, SIZE_UNITS[unit]);
    return !text.empty();
  }
  text = format_text("%.4g%s", value, SIZE_UNITS[unit]);
  if (text.empty()) return false;
  text = fit(std::move(text), UNIT_SIZE);
  return true;
}

std::optional<std::string> get_str_cache_one(uint64_t size) {
  std::string text;
  if (!get_value_as_smallest_unit(text, size)) {
    report_internal_error("get_value_as_smallest_unit: snprintf failed for input: %llu",
                          static_cast<unsigned long long>(size));
    return std::nullopt;
  }
  return text;
}

// The total of a level's caches in its unit, or nothing after an internal error.
std::optional<std::string> total_text(uint64_t total) {
  std::string text;
  if (!get_value_as_smallest_unit(text, total)) {
    report_internal_error("get_value_as_smallest_unit: snprintf failed for input: %llu\n",
                          static_cast<unsigned long long>(total));
    return std::nullopt;
  }
  return text;
}

// "32KB (128KB Total)". The total is taken in 64 bits and saturates.
std::optional<std::string> get_str_cache_two(uint64_t size, uint32_t count) {
  const uint64_t total = saturating_mul(size, count);
  std::string one;
  if (!get_value_as_smallest_unit(one, size)) {
    report_internal_error("get_value_as_smallest_unit: snprintf failed for input: %llu\n",
                          static_cast<unsigned long long>(size));
    return std::nullopt;
  }
  const std::optional<std::string> all = total_text(total);
  if (!all) return std::nullopt;
  std::string text = format_text("%s (%s Total)", one.c_str(), all->c_str());
  if (text.empty()) {
    report_internal_error("get_str_cache_two: snprintf failed for input: '%s' and '%s'\n",
                          one.c_str(), all->c_str());
    return std::nullopt;
  }
  return text;
}

// "8P + 8E", "4P + 8E + 2LP-E", "1 X3 + 4 A715 + 4 A510": each kind with a
// label and cores, in the order of its rank, joined by " + ". Kinds without a
// label count in the cores only.
std::string core_types_text(const std::vector<core_kind>& kinds, uint64_t sockets) {
  std::vector<const core_kind*> listed;
  for (const core_kind& k : kinds)
    if (!k.label.empty() && k.cores / sockets != 0) listed.push_back(&k);
  std::stable_sort(listed.begin(), listed.end(), [](const core_kind* a, const core_kind* b) {
    return a->label_rank < b->label_rank;
  });
  std::string text;
  for (const core_kind* k : listed) {
    if (!text.empty()) text += " + ";
    text += format_text("%llu", static_cast<unsigned long long>(k->cores / sockets));
    if (k->label_spaced) text += ' ';
    text += k->label;
  }
  return text;
}

// "24 threads", or the architecture's words when SMT is switched off.
std::string threads_text(const core_facts& facts, uint64_t threads) {
  if (facts.smt_enabled)
    return format_text("%llu threads", static_cast<unsigned long long>(threads));
  return std::string(facts.smt_off_text);
}

// "AVX,AVX2", or "No" without any.
std::string extension_list(const extension_facts& facts) {
  if (facts.names.empty()) return "No";
  std::string text;
  for (const std::string_view name : facts.names) {
    if (!text.empty()) text += ',';
    text += name;
  }
  return text;
}

std::optional<std::string> cache_text(uint64_t bytes, uint32_t count) {
  if (count <= 1) return get_str_cache_one(bytes);
  return get_str_cache_two(bytes, count);
}

}  // namespace

std::optional<std::string> get_str_sockets(const core_facts& topology) {
  std::string text = format_text("%u", topology.sockets);
  if (text.empty()) {
    report_internal_error("get_str_sockets: snprintf returned a negative value for input: '%d'",
                          static_cast<int32_t>(topology.sockets));
    return std::nullopt;
  }
  return text;
}

std::string get_str_max_frequency(std::optional<int64_t> mhz, frequency_source source) {
  if (!mhz) return STRING_UNKNOWN;
  const auto f = static_cast<int32_t>(*mhz);
  const char* note = source == FREQUENCY_MEASURED ? " (measured)" : "";
  // Divided in single precision, so the GHz text rounds as a float does.
  if (f >= 1000)
    return format_text("%.3f GHz%s", static_cast<double>(static_cast<float>(f) / 1000.0f), note);
  return format_text("%d MHz%s", f, note);
}

std::string get_str_peak_perf(std::optional<int64_t> flops) {
  if (!flops) return STRING_UNKNOWN;
  const double x = static_cast<double>(*flops);
  // The unit is chosen before rounding: 999 999 999 999 is 1000.00 GFLOP/s.
  std::string text;
  if (x >= 1e12) {
    text = format_text("%.2f TFLOP/s", x / 1e12);
  } else if (x >= 1e9) {
    text = format_text("%.2f GFLOP/s", x / 1e9);
  } else {
    text = format_text("%.2f MFLOP/s", x / 1e6);
  }
  return fit(std::move(text), PEAK_SIZE);
}

// "16 cores (8P + 8E, 24 threads)", "20 cores (8P + 12E)" without SMT, "4
// cores (8 threads)" and "4 cores" on processors with one kind of core, whose
// texts are cut to their buffers.
std::string get_str_cores(const core_facts& topology, const std::vector<core_kind>& kinds,
                          bool total) {
  const uint64_t sockets = total || topology.sockets == 0 ? 1 : topology.sockets;
  const uint64_t cores = total ? topology.cores : topology.cores_per_socket;
  const uint64_t threads = total ? topology.threads : topology.threads_per_socket;
  const bool hybrid = kinds.size() > 1;
  std::string details = hybrid ? core_types_text(kinds, sockets) : "";
  if (topology.smt_supported) {
    if (!details.empty()) details += ", ";
    details += threads_text(topology, threads);
  }
  std::string text = format_text("%llu cores", static_cast<unsigned long long>(cores));
  if (!details.empty()) text += " (" + details + ")";
  if (hybrid) return text;
  return fit(std::move(text), topology.smt_supported ? CORES_THREADS_SIZE : CORES_SIZE);
}

// Each extension with its vector length where one is known, listed as the
// other extensions are.
std::string get_str_simd(const simd_facts& simd) {
  extension_facts shown;
  for (const simd_unit& u : simd.units)
    shown.names.push_back(u.bits ? u.shown + format_text(" (%u-bit)", *u.bits) : u.shown);
  return extension_list(shown);
}

std::string get_str_avx(const extension_facts& avx) {
  return extension_list(avx);
}

std::string get_str_fma(const extension_facts& fma) {
  return extension_list(fma);
}

std::optional<std::string> get_str_cache(int32_t size, uint32_t num_caches) {
  // The size is a count of bytes, read without sign.
  return cache_text(static_cast<uint32_t>(size), num_caches);
}

std::optional<std::string> get_str_cache_sizes(const cache_facts& level) {
  const std::vector<cache_entry>& entries = level.entries;
  if (entries.empty()) return cache_text(0, 0);
  if (entries.size() == 1) return cache_text(entries.front().size_bytes, entries.front().count);
  std::string text;
  uint64_t total = 0;
  bool counted = true;  // a size of no known count leaves the total unknown
  for (const cache_entry& e : entries) {
    std::optional<std::string> one = get_str_cache_one(e.size_bytes);
    if (!one) return std::nullopt;
    if (!text.empty()) text += " + ";
    text += *one;
    counted = counted && e.count != 0;
    const uint64_t part = saturating_mul(e.size_bytes, e.count);
    total = saturating_add(total, part);
  }
  if (!counted) return text;
  const std::optional<std::string> all = total_text(total);
  if (!all) return std::nullopt;
  return text + " (" + *all + " Total)";
}

namespace {

// A level's line, where the processor has caches of the level.
std::optional<std::string> get_str_level(const cache_facts& level) {
  if (!level.present) return std::nullopt;
  return get_str_cache_sizes(level);
}

}  // namespace

std::optional<std::string> get_str_l1i_size(const cache_facts& l1i) {
  return get_str_level(l1i);
}

std::optional<std::string> get_str_l1d_size(const cache_facts& l1d) {
  return get_str_level(l1d);
}

std::optional<std::string> get_str_l2_size(const cache_facts& l2) {
  return get_str_level(l2);
}

std::optional<std::string> get_str_l3_size(const cache_facts& l3) {
  return get_str_level(l3);
}

}  // namespace wafertop
