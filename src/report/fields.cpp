#include "report/fields.hpp"

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "report/model.hpp"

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

// "%.4gKB" below 1 MiB, "%.4gMB" from there on, at most 9 characters. Returns
// false when the number cannot be formatted (every form is non-empty).
bool get_value_as_smallest_unit(std::string& text, uint64_t size) {
  const double bytes = static_cast<double>(size);
  text = size / 1024 >= 1024 ? format_text("%.4gMB", bytes / 1048576.0)
                             : format_text("%.4gKB", bytes / 1024.0);
  if (text.empty()) return false;
  text = fit(std::move(text), UNIT_SIZE);
  return true;
}

std::optional<std::string> get_str_cache_one(uint32_t size) {
  std::string text;
  if (!get_value_as_smallest_unit(text, size)) {
    report_internal_error("get_value_as_smallest_unit: snprintf failed for input: %d",
                          static_cast<int32_t>(size));
    return std::nullopt;
  }
  return text;
}

// "32KB (128KB Total)". The total is taken in 64 bits, so it never wraps.
std::optional<std::string> get_str_cache_two(uint32_t size, uint32_t count) {
  const uint64_t total = static_cast<uint64_t>(size) * count;
  std::string one;
  std::string all;
  if (!get_value_as_smallest_unit(one, size)) {
    report_internal_error("get_value_as_smallest_unit: snprintf failed for input: %d\n",
                          static_cast<int32_t>(size));
    return std::nullopt;
  }
  if (!get_value_as_smallest_unit(all, total)) {
    report_internal_error("get_value_as_smallest_unit: snprintf failed for input: %llu\n",
                          static_cast<unsigned long long>(total));
    return std::nullopt;
  }
  std::string text = format_text("%s (%s Total)", one.c_str(), all.c_str());
  if (text.empty()) {
    report_internal_error("get_str_cache_two: snprintf failed for input: '%s' and '%s'\n",
                          one.c_str(), all.c_str());
    return std::nullopt;
  }
  return text;
}

// "16 cores (8P + 8E, 24 threads)", " + 2LP-E" after the efficiency cores
// when there are low-power ones; without SMT "20 cores (8P + 12E)", with it
// switched off "HT disabled" or "SMT disabled" in place of the threads. Cores
// of a type the program does not know count in the cores only.
std::string hybrid_cores_text(const core_facts& facts, cpu_vendor vendor, bool total) {
  const uint64_t sockets = total || facts.sockets == 0 ? 1 : facts.sockets;
  auto of_type = [&facts, sockets](std::string_view type) {
    for (const core_type_facts& t : facts.core_types)
      if (t.type == type) return static_cast<unsigned long long>(t.cores / sockets);
    return 0ull;
  };
  const auto cores = static_cast<unsigned long long>(facts.cores / sockets);
  const auto threads = static_cast<unsigned long long>(facts.threads / sockets);
  std::string text =
      format_text("%llu cores (%lluP + %lluE", cores, of_type(CORE_TYPE_P), of_type(CORE_TYPE_E));
  if (const unsigned long long lpe = of_type(CORE_TYPE_LPE); lpe > 0)
    text += format_text(" + %lluLP-E", lpe);
  if (!facts.smt_supported) return text + ")";
  if (facts.smt_enabled) return text + format_text(", %llu threads)", threads);
  return text + (vendor == VENDOR_AMD ? ", SMT disabled)" : ", HT disabled)");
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

}  // namespace

std::optional<std::string> get_str_sockets(const topology_record& topo) {
  std::string text = format_text("%u", topo.sockets);
  if (text.empty()) {
    report_internal_error("get_str_sockets: snprintf returned a negative value for input: '%d'",
                          static_cast<int32_t>(topo.sockets));
    return std::nullopt;
  }
  return text;
}

std::string get_str_max_frequency(const frequency_record& freq) {
  const int32_t f = freq.max_mhz;
  if (f < 0) return STRING_UNKNOWN;
  // Single precision, as the frequency has always been shown.
  if (f >= 1000)
    return format_text("%.3f GHz", static_cast<double>(static_cast<float>(f) / 1000.0f));
  return format_text("%d MHz", f);
}

std::string get_str_peak_perf(int64_t flops) {
  if (flops == -1) return STRING_UNKNOWN;
  const double x = static_cast<double>(flops);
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

std::string get_str_cores(const cpu_record& cpu, const topology_record& topo, bool total) {
  if (topo.core_types.size() > 1) return hybrid_cores_text(core_facts_of(topo), cpu.vendor, total);
  const uint64_t n = total ? topo.sockets : 1;
  const auto cores = static_cast<unsigned long long>(topo.physical_cores * n);
  const auto threads = static_cast<unsigned long long>(topo.logical_cores * n);
  if (topo.smt_supported <= 1) return fit(format_text("%llu cores", cores), CORES_SIZE);
  std::string text;
  if (topo.smt_available > 1) {
    text = format_text("%llu cores (%llu threads)", cores, threads);
  } else if (cpu.vendor == VENDOR_AMD) {
    text = format_text("%llu cores (SMT disabled)", cores);
  } else {
    text = format_text("%llu cores (HT disabled)", cores);
  }
  return fit(std::move(text), CORES_THREADS_SIZE);
}

std::string get_str_avx(const cpu_record& cpu) {
  return extension_list(avx_facts_of(cpu.features));
}

std::string get_str_fma(const cpu_record& cpu) {
  return extension_list(fma_facts_of(cpu.features));
}

std::optional<std::string> get_str_cache(int32_t size, uint32_t num_caches) {
  // The size is a count of bytes, read without sign.
  const auto bytes = static_cast<uint32_t>(size);
  if (num_caches <= 1) return get_str_cache_one(bytes);
  return get_str_cache_two(bytes, num_caches);
}

std::optional<std::string> get_str_cache_sizes(const std::vector<cache_size_count>& sizes) {
  if (sizes.empty()) return get_str_cache(0, 0);
  if (sizes.size() == 1) return get_str_cache(sizes.front().size, sizes.front().count);
  std::string text;
  uint64_t total = 0;
  for (const cache_size_count& c : sizes) {
    std::optional<std::string> one = get_str_cache_one(static_cast<uint32_t>(c.size));
    if (!one) return std::nullopt;
    if (!text.empty()) text += " + ";
    text += *one;
    total += uint64_t{static_cast<uint32_t>(c.size)} * c.count;
  }
  std::string all;
  if (!get_value_as_smallest_unit(all, total)) {
    report_internal_error("get_value_as_smallest_unit: snprintf failed for input: %llu\n",
                          static_cast<unsigned long long>(total));
    return std::nullopt;
  }
  return text + " (" + all + " Total)";
}

std::optional<std::string> get_str_l1i_size(const cache_record& cach) {
  return get_str_cache(cach.L1i.size, cach.L1i.num_caches);
}

std::optional<std::string> get_str_l1d_size(const cache_record& cach) {
  return get_str_cache(cach.L1d.size, cach.L1d.num_caches);
}

std::optional<std::string> get_str_l2_size(const cache_record& cach) {
  if (!cach.L2.exists) return std::nullopt;
  return get_str_cache(cach.L2.size, cach.L2.num_caches);
}

std::optional<std::string> get_str_l3_size(const cache_record& cach) {
  if (!cach.L3.exists) return std::nullopt;
  return get_str_cache(cach.L3.size, cach.L3.num_caches);
}

uint32_t get_nsockets(const topology_record& topo) {
  return topo.sockets;
}

cpu_vendor get_cpu_vendor(const cpu_record& cpu) {
  return cpu.vendor;
}

}  // namespace wafertop
