#include "platform/linux_cpufreq.hpp"

#include <unistd.h>

#include <array>
#include <charconv>
#include <string_view>

#include "platform/linux_short_file.hpp"

// The maximum is read from files of one line each, for every CPU the report
// looks at, so each is one open and one read into a small buffer.
namespace wafertop {
namespace {

struct trusted_driver {
  std::string_view name;
  bool needs_cppc;  // its top state is the boost maximum only with ACPI CPPC
};

constexpr trusted_driver TRUSTED_DRIVERS[] = {
    {"intel_pstate", false},   {"intel_cpufreq", false}, {"amd-pstate", false},
    {"amd-pstate-epp", false}, {"acpi-cpufreq", true},
};

using line_buffer = std::array<char, 64>;

// The one line of a small file, without its line end; nothing when the file
// cannot be read or does not fit the buffer.
std::optional<std::string_view> read_line(const std::string& path, line_buffer& buffer) {
  std::optional<std::string_view> line = read_short_file(path.c_str(), buffer);
  if (!line) return std::nullopt;
  while (!line->empty() && (line->back() == '\n' || line->back() == ' '))
    line->remove_suffix(1);
  return line;
}

const trusted_driver* find_trusted_driver(std::string_view name) {
  for (const trusted_driver& d : TRUSTED_DRIVERS)
    if (d.name == name) return &d;
  return nullptr;
}

std::optional<uint32_t> parse_khz(std::string_view text) {
  uint32_t khz = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), khz);
  if (ec != std::errc() || ptr != text.data() + text.size() || khz == 0) return std::nullopt;
  return khz;
}

}  // namespace

std::optional<uint32_t> read_os_max_frequency_khz(const std::string& sysfs_root, std::size_t cpu) {
  const std::string dir = sysfs_root + "/devices/system/cpu/cpu" + std::to_string(cpu);
  line_buffer buffer{};
  const auto driver = read_line(dir + "/cpufreq/scaling_driver", buffer);
  const trusted_driver* trusted = driver ? find_trusted_driver(*driver) : nullptr;
  if (trusted == nullptr) return std::nullopt;
  if (trusted->needs_cppc && ::access((dir + "/acpi_cppc").c_str(), F_OK) != 0) return std::nullopt;
  const auto max = read_line(dir + "/cpufreq/cpuinfo_max_freq", buffer);
  return max ? parse_khz(*max) : std::nullopt;
}

}  // namespace wafertop
