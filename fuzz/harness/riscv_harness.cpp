/*
 * Builds a RISC-V machine from fuzz bytes and aborts through broken() when its kinds, ISA text,
 * SIMD text or vlenb request contradict each other or the input. The entry point parses the
 * cpuinfo text, adds hwprobe answers to the processors and the other facts to the system, then
 * hands both to check_machine. A fact the input lacks stays unset, so its absence is exercised
 * too.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "arch/riscv64/riscv_cpuinfo.hpp"
#include "arch/riscv64/riscv_machine.hpp"
#include "harness/harness.hpp"

namespace wafertop::fuzz {
namespace {

constexpr std::size_t HEADER_BYTES = 10;

// Counts the word wherever it stands, inside a value too, so the result is an upper bound on the
// parsed blocks, not their exact number.
std::size_t processor_lines(std::string_view cpuinfo) {
  std::size_t count = 0;
  for (std::size_t at = cpuinfo.find("processor"); at != std::string_view::npos;
       at = cpuinfo.find("processor", at + 1))
    ++count;
  return count;
}

// RV64 with no letter after it passes, since all_of holds for an empty range; the longest text
// accepted is 4 + 15 = 19 characters.
bool isa_text_fits(const std::string& text) {
  if (!text.starts_with("RV64") || text.size() > 4 + 15) return false;
  return std::all_of(text.begin() + 4, text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool simd_text_fits(const riscv_simd& simd) {
  const std::string text = riscv_simd_text(simd);
  if (simd.vector_bits && (*simd.vector_bits < 32 || *simd.vector_bits > 65536)) return false;
  if (simd.vector == RISCV_NO_VECTOR) return text == "No" && !simd.vector_bits;
  return text.starts_with(simd.vector == RISCV_RVV_1_0 ? "RVV 1.0" : "XTheadVector");
}

void check_machine(const std::vector<riscv_processor>& processors, const riscv_system& system) {
  const riscv_machine m = riscv_machine_of(processors, system);
  std::size_t counted = 0;
  for (const riscv_kind_count& k : m.kinds) {
    counted += k.processors;
    if (riscv_reports_unknown_core(k.kind, k.name) &&
        !riscv_unknown_core_text(k.kind).starts_with("Unknown RISC-V core detected: "))
      broken("the unknown core's message");
    if (riscv_core_text(k.name).empty()) broken("a kind without a name");
  }
  if (counted != processors.size()) broken("a processor in no kind, or in two");
  if (m.isa_text && !isa_text_fits(*m.isa_text)) broken("an ISA line the report cannot print");
  if (!simd_text_fits(m.simd)) broken("a SIMD line that says another vector");
  // An equality fails both ways: vlenb asked without RVV 1.0, and RVV 1.0 found without asking.
  if (riscv_wants_vlenb(processors, system) != (m.simd.vector == RISCV_RVV_1_0))
    broken("vlenb asked where the vector is not RVV 1.0");
}

}  // namespace

void fuzz_riscv_cpuinfo(const uint8_t* data, std::size_t size) {
  if (size < HEADER_BYTES) return;
  uint64_t hwcap = 0;
  for (std::size_t i = 0; i < 8; ++i)
    hwcap |= uint64_t{data[i]} << (8 * i);
  const std::string_view text(reinterpret_cast<const char*>(data + HEADER_BYTES),
                              size - HEADER_BYTES);
  const std::size_t nul = text.find('\0');
  const std::string_view cpuinfo = text.substr(0, nul);
  std::vector<riscv_processor> processors = parse_riscv_cpuinfo(cpuinfo);
  if (processors.size() > processor_lines(cpuinfo)) broken("more processors than blocks");
  if ((data[9] & 0x80) != 0) {
    for (riscv_processor& p : processors) {
      riscv_hwprobe_values values{};
      values[HWPROBE_BASE_BEHAVIOR] = 1;
      values[HWPROBE_IMA_EXT_0] = hwcap;
      // The upper half of the word serves this key, so input byte 4 gives its lowest eight bits.
      values[HWPROBE_VENDOR_EXT_THEAD_0] = hwcap >> 32;
      p.hwprobe = values;
    }
  }
  riscv_system system;
  if (hwcap != 0) system.hwcap = hwcap;
  if (data[8] != 0) system.vlenb = data[8];
  if (nul != std::string_view::npos) system.dt_compatible = std::string(text.substr(nul + 1));
  check_machine(processors, system);
}

}  // namespace wafertop::fuzz
