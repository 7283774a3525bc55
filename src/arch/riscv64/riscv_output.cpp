/*
 * Prints the debug report and the raw dump, both of which derive the machine from a record and
 * open with its name. The report formats a record it is given, while the dump probes for itself
 * and keeps what was read for printing.
 */
#include "arch/riscv64/riscv_output.hpp"

#include "arch/riscv64/riscv_facts.hpp"
#include "arch/riscv64/riscv_machine.hpp"
#include "arch/riscv64/riscv_probe.hpp"
#include "cli/output.hpp"
#include "platform/dump_writer.hpp"
#include "platform/recording_platform.hpp"

namespace wafertop {
namespace {

std::string id_text(const std::optional<uint64_t>& id) {
  return id ? format_text("0x%llX", static_cast<unsigned long long>(*id)) : "unknown";
}

}  // namespace

bool print_riscv_raw_dump(const probe_options& options, void (*header)()) {
  std::optional<recorded_machine> machine;
  std::optional<riscv_record> r;
  {
    // The scope must be open before the probe starts, and the record is taken before it closes;
    // printing follows outside it.
    recording_scope recording;
    r = probe_riscv(options, probe_depth::dump);
    // Returning before `header` runs means a refused binding prints nothing here.
    if (!r) return false;
    machine = recording.take_record();
  }
  header();
  const riscv_machine m = riscv_machine_of(r->processors, r->system);
  out_printf("%s\n\n", riscv_name_of(m, riscv_largest_kind(*r, m)).c_str());
  out_write("  register or file                     value\n");
  out_write("-----------------------------------------------------------------\n");
  write_dump_body(*machine, [](std::string_view piece) { out_write(piece); });
  return true;
}

void print_riscv_debug_report(const riscv_record& r) {
  const riscv_machine m = riscv_machine_of(r.processors, r.system);
  report_unknown_riscv_cores(m);
  out_printf("%s\n", riscv_name_of(m, riscv_largest_kind(r, m)).c_str());
  for (const riscv_kind_count& k : m.kinds)
    out_printf("- mvendorid: %s, marchid: %s, mimpid: %s\n", id_text(k.kind.ids.mvendorid).c_str(),
               id_text(k.kind.ids.marchid).c_str(), id_text(k.kind.ids.mimpid).c_str());
  if (!r.processors.empty() && r.processors.front().isa)
    out_write("- ISA: " + *r.processors.front().isa + "\n");
  // vlenb counts bytes, so 16 prints as 128 bits.
  if (r.system.vlenb)
    out_printf("- VLEN: %llu bits\n", static_cast<unsigned long long>(*r.system.vlenb) * 8ull);
}

}  // namespace wafertop
