#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table_platform.hpp"

// Builds a fake processor for unit tests and installs it through the platform
// seam: a (leaf, subleaf) -> registers table per logical processor, zeros for
// anything absent.
namespace wafertop::test {

inline constexpr const char* INTEL = "GenuineIntel";
inline constexpr const char* AMD = "AuthenticAMD";

class fake_machine {
 public:
  explicit fake_machine(std::size_t processors = 1) : cpus_(processors) {}

  // The same row on every processor.
  fake_machine& all(uint32_t leaf, uint32_t subleaf, cpuid_regs r);
  // A row on one processor.
  fake_machine& on(std::size_t cpu, uint32_t leaf, uint32_t subleaf, cpuid_regs r);
  // Leaf 0 (levels and vendor string) and leaf 0x80000000 on every processor.
  fake_machine& vendor(std::string_view vendor12, uint32_t max_std, uint32_t max_ext);
  // Leaves 0x80000002-4 from a text of at most 48 characters (zero padded).
  fake_machine& brand(std::string_view text);

  table_platform_options& options() { return options_; }
  // The processors' tables as built so far.
  const std::vector<cpuid_table>& tables() const { return cpus_; }

  // Installs a copy as the current platform and returns it (valid until the next
  // install).
  table_platform& install() const;

 private:
  std::vector<cpuid_table> cpus_;
  table_platform_options options_;
};

// Four register values from the bytes of a 12-character text as CPUID packs them.
uint32_t pack4(std::string_view text, std::size_t offset);

}  // namespace wafertop::test
