#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

// A made-up system root (procfs, sysfs, the device tree) on disk, removed
// afterwards, and a platform that reads the system's files under it: the
// Linux system probe is tested through the same seam as on the hardware.
namespace wafertop::test {

class system_tree {
 public:
  system_tree();
  ~system_tree();
  system_tree(const system_tree&) = delete;
  system_tree& operator=(const system_tree&) = delete;

  // The file at absolute `path` (below the root), holding `bytes`.
  system_tree& file(const std::string& path, const std::string& bytes);
  // A file of /sys/devices/system/cpu/cpuK/, the kernel's final newline added.
  system_tree& cpu_file(std::size_t cpu, const std::string& relative, const std::string& text);
  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

// Processors 0..n-1 are the system's CPUs `cpus`; files are read under the
// tree's root as the hardware reads them under "/", each read counted.
class tree_platform final : public platform {
 public:
  tree_platform(const system_tree& tree, std::vector<std::size_t> cpus);

  cpuid_regs cpuid(uint32_t, uint32_t) override { return {}; }
  int32_t logical_processor_count() override { return static_cast<int32_t>(cpus_.size()); }
  int32_t online_processor_count() override { return logical_processor_count(); }
  bool smt_switched_off() override { return false; }
  bool bind_to_processor(int32_t) override { return false; }
  std::optional<terminal_size> get_terminal_size() override { return std::nullopt; }
  bool enable_escape_processing() override { return false; }
  std::optional<std::string> read_system_file(std::string_view path) override;
  std::optional<std::size_t> system_cpu_id(int32_t i) override;
  std::optional<std::string> smbios_processor_version() override { return smbios; }

  std::optional<std::string> smbios;
  // Every path asked for, in order (found or not).
  std::vector<std::string> files_read;

 private:
  std::string root_;
  std::vector<std::size_t> cpus_;
};

}  // namespace wafertop::test
