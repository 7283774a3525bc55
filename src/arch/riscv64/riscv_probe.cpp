#include "arch/riscv64/riscv_probe.hpp"

#include <map>
#include <set>
#include <string>

#include "arch/riscv64/riscv_core_kind.hpp"
#include "arch/riscv64/riscv_cpuinfo.hpp"
#include "arch/riscv64/riscv_device_tree.hpp"
#include "arch/riscv64/riscv_machine.hpp"
#include "linux/linux_probe.hpp"
#include "platform/platform.hpp"
#include "probe/processor_walk.hpp"

namespace wafertop {
namespace {

// clang-format off
constexpr linux_fact_row FACTS[] = {
    // fact                           debug  report  raw dump
    {&linux_request::cpuinfo,         true,  true,   true},
    {&linux_request::dt_compatible,   true,  true,   true},
    {&linux_request::dt_node,         true,  true,   true},
    {&linux_request::max_frequency,   true,  true,   true},
    {&linux_request::capacity,        true,  true,   true},
    {&linux_request::package,         false, true,   true},
    {&linux_request::siblings,        false, true,   true},
    {&linux_request::caches,          false, true,   true},
    {&linux_request::online,          false, true,   true},
    {&linux_request::present,         false, false,  true},
    {&linux_request::dt_model,        false, false,  true},
    {&linux_request::scaling_driver,  false, false,  true},
};
// clang-format on

// Each processor of the process's set with its /proc/cpuinfo block (a
// /proc/cpuinfo that is not a RISC-V one gives none), its cpu node and what
// riscv_hwprobe answers for it alone.
std::vector<riscv_processor> processors_of(const linux_system& sys, platform& machine) {
  std::map<std::size_t, riscv_processor> blocks;
  if (sys.cpuinfo)
    for (riscv_processor& p : parse_riscv_cpuinfo(*sys.cpuinfo))
      blocks.try_emplace(p.cpu_id, std::move(p));
  std::vector<riscv_processor> processors;
  for (std::size_t i = 0; i < sys.processors.size(); ++i) {
    const linux_processor& lp = sys.processors[i];
    riscv_processor p;
    if (const auto it = blocks.find(lp.cpu); it != blocks.end()) p = it->second;
    p.cpu_id = lp.cpu;
    if (lp.dt_compatible) p.node_compatible = riscv_node_uarch(*lp.dt_compatible);
    p.hwprobe = machine.riscv_hwprobe(static_cast<int32_t>(i));
    processors.push_back(std::move(p));
  }
  return processors;
}

// --measure-freq where no processor has a cpufreq maximum: the first processor
// of each kind of core measured while bound.
bool measure_clocks(riscv_record& r) {
  r.measured_mhz.assign(r.processors.size(), std::nullopt);
  if (!r.linux_facts.processors.empty())
    for (const linux_processor& p : r.linux_facts.processors)
      if (p.max_khz) return true;
  std::set<riscv_kind> measured;
  for (std::size_t i = 0; i < r.processors.size(); ++i) {
    if (!measured.insert(riscv_kind_of(r.processors[i])).second) continue;
    if (!bind_for_walk(static_cast<int32_t>(i))) return false;
    r.measured_mhz[i] = current_platform().measure_frequency_mhz(static_cast<int32_t>(i));
  }
  return true;
}

}  // namespace

std::optional<riscv_record> probe_riscv(const probe_options& options, probe_depth depth) {
  platform& machine = current_platform();
  riscv_record r;
  r.linux_facts = probe_linux_system(linux_request_of(FACTS, depth), machine);
  r.processors = processors_of(r.linux_facts, machine);
  r.system.hwcap = machine.riscv_hwcap();
  r.system.dt_compatible = r.linux_facts.dt_compatible;
  // The older vector has no vlenb: reading it there would fault.
  if (riscv_wants_vlenb(r.processors, r.system)) r.system.vlenb = machine.riscv_vlenb();
  r.measured_mhz.assign(r.processors.size(), std::nullopt);
  if (options.measure_frequency && !measure_clocks(r)) return std::nullopt;
  return r;
}

}  // namespace wafertop
