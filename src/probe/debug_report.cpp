/*
 * Prints an x86 processor's short debug report and its raw CPUID dump. The dump binds the thread
 * to each logical processor in turn, then walks the standard leaves and, where present, the
 * extended ones, printing one row per subleaf. The record supplies the highest leaves and the
 * subleaf counts, while the register values are queried as the rows are printed.
 */
#include "probe/debug_report.hpp"

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"
#include "probe/binding.hpp"
#include "probe/cpuid.hpp"

namespace wafertop {
namespace {

// A hypervisor can claim any highest leaf; real processors stay far below these
// bounds, which keep a hostile value from dumping billions of rows.
constexpr uint32_t MAX_DUMP_LEAVES = 256;
constexpr uint32_t MAX_DUMP_SUBLEAVES = 64;

void print_row(uint32_t leaf, uint32_t subleaf) {
  const cpuid_regs r = cpuid_query(leaf, subleaf);
  out_printf("  0x%.8X 0x%.2X: 0x%.8X 0x%.8X 0x%.8X 0x%.8X\n", leaf, subleaf, r.eax, r.ebx, r.ecx,
             r.edx);
}

void print_rows(uint32_t leaf, uint32_t subleaves) {
  for (uint32_t sub = 0; sub < subleaves; ++sub)
    print_row(leaf, sub);
}

// Leaves with several subleaves are dumped as far as the probes walked them.
uint32_t subleaves_of(const cpu_record& cpu, uint32_t leaf) {
  uint32_t count = 1;
  if (leaf == 0x4 || leaf == 0x8000001D) count = cpu.cach.level_count;
  if (leaf == 0xB) count = cpu.topology.smt_supported;
  // The cap applies to counts taken from the record as well, so one leaf adds at most 64 rows.
  return count < MAX_DUMP_SUBLEAVES ? count : MAX_DUMP_SUBLEAVES;
}

// Every leaf from `first` to `last` inclusive, at most MAX_DUMP_LEAVES of them.
void print_leaf_range(const cpu_record& cpu, uint32_t first, uint32_t last) {
  // The arithmetic is unsigned: 0 to 0x16 gives 23 leaves, while 0 to 0xFFFFFFFF wraps to 0 and is
  // therefore treated as over the limit.
  const uint32_t count = last - first + 1 > MAX_DUMP_LEAVES || last - first + 1 == 0
                             ? MAX_DUMP_LEAVES
                             : last - first + 1;
  for (uint32_t n = 0; n < count; ++n)
    print_rows(first + n, subleaves_of(cpu, first + n));
}

void warn_if_limited(uint32_t first, uint32_t last) {
  // Without the + 1 nothing wraps: a last leaf of 0xFF is 256 leaves and passes, 0x100 is 257 and
  // warns.
  if (last - first >= MAX_DUMP_LEAVES)
    report_warning("Raw dump limited to %u leaves from 0x%.8X (max is 0x%.8X)", MAX_DUMP_LEAVES,
                   first, last);
}

}  // namespace

void print_debug_report(const cpu_record& cpu) {
  const uint32_t signature = cpuid_query(1, 0).eax;
  out_printf("%s\n", cpu.name.c_str());
  // The name is null unless a hypervisor is present.
  if (cpu.hypervisor.present) out_printf("- Hypervisor: %s\n", cpu.hypervisor.name);
  out_printf("- Max standard level: 0x%.8X\n", cpu.max_std_level);
  out_printf("- Max extended level: 0x%.8X\n", cpu.max_ext_level);
  if (cpu.vendor == VENDOR_AMD)
    out_printf("- AMD topology extensions: %d\n", cpu.topology_extensions ? 1 : 0);
  out_printf("- CPUID dump: 0x%.8X\n", signature);
}

bool print_raw_dump(const cpu_record& cpu) {
  out_printf("%s\n\n", cpu.name.c_str());
  out_write("  CPUID leaf sub   EAX        EBX        ECX        EDX       \n");
  out_write("--------------------------------------------------------------\n");
  // Warned before the loop, so that the message is not repeated for every processor.
  warn_if_limited(0, cpu.max_std_level);
  // A lower maximum means no extended leaves; the subtraction would wrap and look like a huge
  // range.
  if (cpu.max_ext_level >= 0x80000000u) warn_if_limited(0x80000000u, cpu.max_ext_level);
  for (int32_t i = 0; i < cpu.topology.logical_total; ++i) {
    // Must precede the queries, which would otherwise describe another processor. On failure the
    // rows of earlier processors are already printed.
    if (!bind_to_processor(i)) {
      report_error("Failed binding to CPU %d", i);
      return false;
    }
    out_printf("CPU %d:\n", i);
    print_leaf_range(cpu, 0, cpu.max_std_level);
    if (cpu.max_ext_level >= 0x80000000u) print_leaf_range(cpu, 0x80000000u, cpu.max_ext_level);
  }
  return true;
}

}  // namespace wafertop
