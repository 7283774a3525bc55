#include "arch/riscv64/riscv_machine.hpp"

#include <map>

#include "arch/riscv64/riscv_device_tree.hpp"

namespace wafertop {
namespace {

// Each kind once, with the number of its processors, and each processor's
// kind; looked up in a map, so that a file of many distinct blocks costs n log n.
void add_kinds(std::span<const riscv_processor> processors, riscv_machine& m) {
  std::map<riscv_kind, std::size_t> index;
  for (const riscv_processor& p : processors) {
    riscv_kind kind = riscv_kind_of(p);
    const auto [at, added] = index.try_emplace(kind, m.kinds.size());
    if (added) m.kinds.push_back({std::move(kind), {}, 0});
    ++m.kinds[at->second].processors;
    m.kind_of_processor.push_back(at->second);
  }
}

}  // namespace

riscv_machine riscv_machine_of(std::span<const riscv_processor> processors,
                               const riscv_system& system) {
  riscv_machine m;
  if (system.dt_compatible) m.chip = riscv_chip_of(*system.dt_compatible);
  m.isa = riscv_common_extensions(processors, system.hwcap);
  const riscv_vector_evidence e = riscv_vector_evidence_of(processors, m.isa, system.hwcap);
  const bool vector_1_0 = riscv_reports_vector_1_0(e);
  add_kinds(processors, m);
  for (riscv_kind_count& k : m.kinds)
    k.name = name_riscv_kind(k.kind, vector_1_0, m.chip);
  std::vector<const riscv_core_row*> rows;
  for (const riscv_kind_count& k : m.kinds)
    rows.push_back(k.name.row);
  const riscv_vector vector = riscv_machine_vector(e, rows);
  m.simd = riscv_simd_of(vector, rows, system.vlenb);
  m.isa_text = riscv_isa_text(m.isa, vector == RISCV_RVV_1_0);
  return m;
}

bool riscv_wants_vlenb(std::span<const riscv_processor> processors, const riscv_system& system) {
  return riscv_machine_of(processors, system).simd.vector == RISCV_RVV_1_0;
}

}  // namespace wafertop
