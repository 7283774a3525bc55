#include "arch/riscv64/riscv_output.hpp"

#include "arch/riscv64/riscv_facts.hpp"
#include "arch/riscv64/riscv_machine.hpp"
#include "cli/output.hpp"

namespace wafertop {
namespace {

std::string id_text(const std::optional<uint64_t>& id) {
  return id ? format_text("0x%llX", static_cast<unsigned long long>(*id)) : "unknown";
}

}  // namespace

void print_riscv_debug_report(const riscv_record& r) {
  const riscv_machine m = riscv_machine_of(r.processors, r.system);
  const machine_facts facts = riscv_report_facts(r);
  out_printf("%s\n", facts.name.full.c_str());
  for (const riscv_kind_count& k : m.kinds)
    out_printf("- mvendorid: %s, marchid: %s, mimpid: %s\n", id_text(k.kind.ids.mvendorid).c_str(),
               id_text(k.kind.ids.marchid).c_str(), id_text(k.kind.ids.mimpid).c_str());
  if (!r.processors.empty() && r.processors.front().isa)
    out_write("- ISA: " + *r.processors.front().isa + "\n");
  if (r.system.vlenb)
    out_printf("- VLEN: %llu bits\n", static_cast<unsigned long long>(*r.system.vlenb) * 8ull);
}

}  // namespace wafertop
