#include "arch/riscv64/riscv_facts.hpp"
#include "arch/riscv64/riscv_output.hpp"
#include "arch/riscv64/riscv_probe.hpp"
#include "machine/architecture.hpp"

// 64-bit RISC-V Linux: /proc/cpuinfo, riscv_hwprobe, the auxiliary vector,
// vlenb and the kernel's files.
namespace wafertop {
namespace {

class riscv64_machine final : public architecture {
 public:
  // The facts name the cores through the tables, which report a core they lack.
  std::unique_ptr<probed_machine> probe(const probe_options& options) const override {
    std::optional<riscv_record> r = probe_riscv(options, probe_depth::report);
    if (!r) return nullptr;
    return std::make_unique<probed_record<riscv_record>>(std::move(*r), riscv_report_facts);
  }

  int print_debug_report(const probe_options& options, void (*header)()) const override {
    const std::optional<riscv_record> r = probe_riscv(options, probe_depth::debug);
    if (!r) return 1;
    header();
    print_riscv_debug_report(*r);
    return 0;
  }

  int print_raw_dump(const probe_options& options, void (*header)()) const override {
    return print_riscv_raw_dump(options, header) ? 0 : 1;
  }
};

}  // namespace

const architecture& riscv64_architecture() {
  static const riscv64_machine machine;
  return machine;
}

}  // namespace wafertop
