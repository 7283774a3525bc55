/*
 * Fills one linux_system from the kernel's text files and the SMBIOS version, as far as the
 * request's flags ask. System-wide facts come first, because the cache step checks its lists
 * against the online list; the walk over the processors follows only if a per-processor fact is
 * asked for. A file that is absent or does not parse leaves its field empty and does not stop the
 * probe. Requests can be set by hand or built from an architecture's table for a given depth.
 */
#include "linux/linux_probe.hpp"

#include <limits>
#include <set>
#include <string_view>
#include <tuple>

#include "linux/cpu_list_checks.hpp"
#include "platform/kernel_text.hpp"

namespace wafertop {
namespace {

// Passed as the parsers' upper limit, so that the full 64-bit range is accepted.
constexpr uint64_t ANY_NUMBER = std::numeric_limits<uint64_t>::max();
constexpr std::size_t MAX_CACHE_INDEXES = 16;  // far above the four or five of real cores
constexpr uint64_t MAX_CACHE_LEVEL = 16;
// The soc devices are numbered from 0; a machine has one or two.
constexpr std::size_t MAX_SOC_DEVICES = 8;

constexpr std::string_view CPU_ROOT = "/sys/devices/system/cpu/";

// Reads through the platform.
class file_reader {
 public:
  explicit file_reader(platform& machine) : machine_(machine) {}

  std::optional<std::string> text(const std::string& path) const {
    return machine_.read_system_file(path);
  }
  // A number the kernel writes in decimal (or, with `hex`, "0x..." too).
  std::optional<uint64_t> number(const std::string& path, bool hex = false) const {
    const auto t = text(path);
    if (!t) return std::nullopt;
    return hex ? parse_file_hex_or_decimal(*t, ANY_NUMBER) : parse_file_number(*t, ANY_NUMBER);
  }
  std::optional<cpu_ranges> cpu_list(const std::string& path) const {
    const auto t = text(path);
    return t ? cpu_ranges::parse(*t) : std::nullopt;
  }

 private:
  // Borrowed, so the platform must outlive the reader.
  platform& machine_;
};

// "64K", "8192K", "2M", "512": bytes, in 64 bits.
std::optional<uint64_t> parse_cache_size(std::string_view text) {
  text = trimmed_file_text(text);
  uint64_t unit = 1;
  if (!text.empty() && (text.back() == 'K' || text.back() == 'M' || text.back() == 'G')) {
    // The products are computed as int; 1024 cubed is 1073741824 and still fits, but a further
    // unit would need 64-bit operands.
    unit = text.back() == 'K' ? 1024 : text.back() == 'M' ? 1024 * 1024 : 1024 * 1024 * 1024;
    text.remove_suffix(1);
  }
  // Nothing between the number and its unit ("64\0K" is no size).
  if (trimmed_file_text(text).size() != text.size()) return std::nullopt;
  // Dividing the limit by the unit keeps the product below from wrapping. "2M" has the unit
  // 1048576 and gives 2097152; with K the largest number accepted is 18014398509481983.
  const auto n = parse_file_number(text, ANY_NUMBER / unit);
  if (!n) return std::nullopt;
  return *n * unit;
}

std::optional<linux_cache_type> parse_cache_type(std::string_view text) {
  text = trimmed_file_text(text);
  if (text == "Data") return linux_cache_type::data;
  if (text == "Instruction") return linux_cache_type::instruction;
  if (text == "Unified") return linux_cache_type::unified;
  return std::nullopt;
}

// A cache is known by its level, type and the processors it serves.
using cache_key = std::tuple<uint64_t, linux_cache_type, cpu_ranges>;

// Processor K's cache indexes: level, type and shared_cpu_list of each, the
// size of a cache not seen before only. A list that could not be the cache's
// (it leaves out K or names processors that are not online) makes the cache
// K's own, so that caches of different sizes are never taken for one.
void read_caches(const file_reader& read, linux_processor& p,
                 const std::optional<cpu_ranges>& online, std::set<cache_key>& seen) {
  for (std::size_t j = 0; j < MAX_CACHE_INDEXES; ++j) {
    const std::string dir = cpu_directory(p.cpu) + "cache/index" + std::to_string(j) + "/";
    const auto level = read.number(dir + "level", true);
    if (!level || *level > MAX_CACHE_LEVEL) break;
    // The entry is added before its type is known, so an index with an unknown type stays in the
    // list, without a size. The reference holds only until the next emplace_back.
    linux_cache_index& c = p.caches.emplace_back();
    c.index = j;
    c.level = *level;
    if (const auto type = read.text(dir + "type")) c.type = parse_cache_type(*type);
    c.shared = read.cpu_list(dir + "shared_cpu_list");
    if (!c.type || c.level == 0) continue;
    const bool usable = own_list_usable(c.shared, p.cpu, online);
    // The set spans the whole walk. If CPUs 0 and 1 both list "0-1" for their level 2 unified
    // cache, CPU 0 inserts the key and reads the size, and CPU 1 finds the key taken and leaves
    // its size empty. The key goes in before the size is read, so a size that fails to parse is
    // not tried again at another processor.
    if (seen.insert({c.level, *c.type, usable ? *c.shared : cpu_ranges::single(p.cpu)}).second)
      if (const auto size = read.text(dir + "size")) c.size_bytes = parse_cache_size(*size);
  }
}

// highest_perf first: where it is absent, the processor has no acpi_cppc/.
linux_cppc read_cppc(const file_reader& read, const std::string& dir) {
  linux_cppc c;
  const auto highest = read.text(dir + "highest_perf");
  if (!highest) return c;
  // Set once the file could be read, even if its text is no number; highest_perf is then empty
  // while present is true.
  c.present = true;
  c.highest_perf = parse_file_number(*highest, ANY_NUMBER);
  c.nominal_perf = read.number(dir + "nominal_perf");
  c.nominal_freq = read.number(dir + "nominal_freq");
  return c;
}

void read_topology(const file_reader& read, const linux_request& rq, linux_processor& p) {
  const std::string dir = cpu_directory(p.cpu) + "topology/";
  if (rq.package) p.package = read.cpu_list(dir + "package_cpus_list");
  if (rq.cluster) p.cluster = read.cpu_list(dir + "cluster_cpus_list");
  if (rq.core_id)
    if (const auto t = read.text(dir + "core_id")) p.core_id = parse_file_signed(*t);
  if (rq.siblings) p.siblings = read.cpu_list(dir + "thread_siblings_list");
}

void read_cpufreq(const file_reader& read, const linux_request& rq, linux_processor& p) {
  const std::string dir = cpu_directory(p.cpu) + "cpufreq/";
  if (rq.max_frequency) p.max_khz = read.number(dir + "cpuinfo_max_freq");
  if (rq.scaling_driver)
    if (const auto t = read.text(dir + "scaling_driver"))
      p.scaling_driver = std::string(trimmed_file_text(*t));
}

linux_processor read_processor(const file_reader& read, const linux_request& rq, std::size_t cpu) {
  const std::string dir = cpu_directory(cpu);
  linux_processor p;
  p.cpu = cpu;
  if (rq.midr) p.midr = read.number(dir + "regs/identification/midr_el1", true);
  if (rq.capacity) p.capacity = read.number(dir + "cpu_capacity");
  read_cpufreq(read, rq, p);
  if (rq.cppc) p.cppc = read_cppc(read, dir + "acpi_cppc/");
  if (rq.dt_node) p.dt_compatible = read.text(dir + "of_node/compatible");
  read_topology(read, rq, p);
  return p;
}

void read_processors(const file_reader& read, const linux_request& rq, platform& machine,
                     linux_system& sys) {
  const int32_t count = machine.logical_processor_count();
  int32_t first = 0;
  int32_t end = count;
  if (rq.only) {
    // An index out of range leaves the processor list empty and is not reported.
    if (*rq.only < 0 || *rq.only >= count) return;
    first = *rq.only;
    end = first + 1;
  }
  std::set<cache_key> seen;
  for (int32_t i = first; i < end; ++i) {
    // Where the platform has no system number for a processor, its index stands in for it.
    const std::size_t cpu = machine.system_cpu_id(i).value_or(static_cast<std::size_t>(i));
    // The reference is into the vector and is invalid after the next emplace_back, so the caches
    // are read within the same pass.
    linux_processor& p = sys.processors.emplace_back(read_processor(read, rq, cpu));
    // The online list is there by now if it could be read, since asking for caches makes
    // read_system fetch it too.
    if (rq.caches) read_caches(read, p, sys.online, seen);
  }
}

// socN/ is there where any of its files is.
std::optional<linux_soc_device> read_soc(const file_reader& read, std::size_t n) {
  const std::string dir = "/sys/devices/soc" + std::to_string(n) + "/";
  linux_soc_device d{read.text(dir + "family"), read.text(dir + "machine"),
                     read.text(dir + "soc_id"), read.text(dir + "revision"),
                     read.text(dir + "vendor")};
  if (!d.family && !d.machine && !d.soc_id && !d.revision && !d.vendor) return std::nullopt;
  return d;
}

void read_system(const file_reader& read, const linux_request& rq, platform& machine,
                 linux_system& sys) {
  const std::string cpus(CPU_ROOT);
  // The caches need this list even when the caller did not ask for it.
  if (rq.online || rq.caches) sys.online = read.cpu_list(cpus + "online");
  if (rq.present) sys.present = read.cpu_list(cpus + "present");
  if (rq.smt) {
    sys.smt_active = read.text(cpus + "smt/active");
    sys.smt_control = read.text(cpus + "smt/control");
  }
  if (rq.dt_model) sys.dt_model = read.text("/proc/device-tree/model");
  if (rq.dt_compatible) sys.dt_compatible = read.text("/proc/device-tree/compatible");
  // The first number without files ends the search: with soc0 and soc2 but no soc1, only soc0 is
  // recorded.
  for (std::size_t n = 0; rq.soc && n < MAX_SOC_DEVICES; ++n) {
    std::optional<linux_soc_device> d = read_soc(read, n);
    if (!d) break;
    sys.socs.push_back(std::move(*d));
  }
  // Comes from the platform's own method, not from a path read here.
  if (rq.smbios) sys.smbios_version = machine.smbios_processor_version();
  if (rq.cpuinfo) sys.cpuinfo = read.text("/proc/cpuinfo");
}

}  // namespace

bool linux_request::any_processor_fact() const {
  // A new per-processor flag has to be added here too; asked for alone, it would otherwise never
  // start the walk. The only field selects processors and is no fact, so it does not count.
  return package || cluster || core_id || siblings || capacity || midr || max_frequency ||
         scaling_driver || cppc || dt_node || caches;
}

std::string cpu_directory(std::size_t cpu) {
  // The trailing slash matters, as callers append file names directly.
  return std::string(CPU_ROOT) + "cpu" + std::to_string(cpu) + "/";
}

linux_request linux_request_of(std::span<const linux_fact_row> rows, probe_depth depth) {
  linux_request request;
  // Each row names a request flag through a member pointer and assigns it the column for the
  // depth. Facts without a row keep their default of false, and if two rows name the same fact,
  // the later one wins.
  for (const linux_fact_row& row : rows)
    request.*row.fact = depth == probe_depth::debug    ? row.debug
                        : depth == probe_depth::report ? row.report
                                                       : row.dump;
  return request;
}

linux_system probe_linux_system(const linux_request& request, platform& machine) {
  const file_reader read(machine);
  linux_system sys;
  read_system(read, request, machine, sys);
  if (request.any_processor_fact()) read_processors(read, request, machine, sys);
  return sys;
}

}  // namespace wafertop
