// The rows are registers as read. The one field decoded here is
// CPUID.40000000H:EAX, the highest hypervisor leaf: hypervisors answer by
// convention in the leaves the Intel SDM volume 2A (CPUID) reserves, 40000000H to
// 4FFFFFFFH.
#include "arch/x86/debug_report.hpp"

#include <bit>
#include <string_view>

#include "arch/x86/cpuid.hpp"
#include "arch/x86/dump_subleaves.hpp"
#include "arch/x86/max_frequency.hpp"
#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "platform/cpuid_dump.hpp"
#include "probe/processor_walk.hpp"

namespace wafertop {
namespace {

// A hypervisor can claim any highest leaf; real processors stay far below this
// bound, which keeps a hostile value from dumping billions of rows.
constexpr uint32_t MAX_DUMP_LEAVES = 256;

// One row of the dump, as the dump format writes it.
void print_row(uint32_t leaf, uint32_t subleaf) {
  std::string row;
  append_cpuid_row(row, leaf, subleaf, cpuid_query(leaf, subleaf));
  out_write(row);
}

// The rows of one leaf: the subleaves the dump holds on this processor.
void print_rows(uint32_t leaf) {
  for (uint64_t left = dump_subleaves(leaf); left != 0; left &= left - 1)
    print_row(leaf, static_cast<uint32_t>(std::countr_zero(left)));
}

// The number of leaves from `first` to `last` inclusive, at most MAX_DUMP_LEAVES.
uint32_t leaf_count(uint32_t first, uint32_t last) {
  return last - first + 1 > MAX_DUMP_LEAVES || last - first + 1 == 0 ? MAX_DUMP_LEAVES
                                                                     : last - first + 1;
}

void print_leaf_range(uint32_t first, uint32_t last) {
  const uint32_t count = leaf_count(first, last);
  for (uint32_t n = 0; n < count; ++n)
    print_rows(first + n);
}

void warn_if_limited(uint32_t first, uint32_t last) {
  if (last - first >= MAX_DUMP_LEAVES)
    report_warning("Raw dump limited to %u leaves from 0x%.8X (max is 0x%.8X)", MAX_DUMP_LEAVES,
                   first, last);
}

// CPUID.40000000H:EAX is the highest hypervisor leaf; the signature leaf itself
// is dumped whatever it says. Each processor's own answer sets its range.
void print_hypervisor_leaves() {
  constexpr uint32_t FIRST = 0x40000000;
  const uint32_t claimed = cpuid_query(FIRST, 0).eax;
  const uint32_t last = claimed < FIRST ? FIRST : claimed;
  warn_if_limited(FIRST, last);
  print_leaf_range(FIRST, last);
}

// The lines of processor i's clock after its rows: the operating system's
// maximum whatever leaf 0x16 says, and the clock measured there, if it was.
void print_clock_lines(const frequency_record& freq, int32_t i) {
  if (const std::optional<uint32_t> khz = os_max_khz_for_dump(freq, i))
    out_printf("  os max frequency: %u kHz\n", *khz);
  const auto at = static_cast<std::size_t>(i);
  if (at < freq.clocks.size() && freq.clocks[at].measured_mhz)
    out_printf("  measured frequency: %u MHz\n", *freq.clocks[at].measured_mhz);
}

}  // namespace

void print_debug_report(const cpu_record& cpu) {
  out_printf("%s\n", cpu.name.c_str());
  if (cpu.hypervisor.present) out_printf("- Hypervisor: %s\n", cpu.hypervisor.name);
  out_printf("- Max standard level: 0x%.8X\n", cpu.max_std_level);
  out_printf("- Max extended level: 0x%.8X\n", cpu.max_ext_level);
  if (cpu.vendor == VENDOR_AMD)
    out_printf("- AMD topology extensions: %d\n", cpu.topology_extensions ? 1 : 0);
  out_printf("- CPUID dump: 0x%.8X\n", cpu.signature);
}

bool print_raw_dump(const cpu_record& cpu) {
  out_printf("%s\n\n", cpu.name.c_str());
  out_write("  CPUID leaf sub   EAX        EBX        ECX        EDX       \n");
  out_write("--------------------------------------------------------------\n");
  warn_if_limited(0, cpu.max_std_level);
  if (cpu.max_ext_level >= 0x80000000u) warn_if_limited(0x80000000u, cpu.max_ext_level);
  return walk_processors(cpu.topology.logical_total, [&cpu](int32_t i) {
    out_printf("CPU %d:\n", i);
    print_leaf_range(0, cpu.max_std_level);
    if (cpu.hypervisor.present) print_hypervisor_leaves();
    if (cpu.max_ext_level >= 0x80000000u) print_leaf_range(0x80000000u, cpu.max_ext_level);
    print_clock_lines(cpu.frequency, i);
    return walk_on::next;
  });
}

}  // namespace wafertop
