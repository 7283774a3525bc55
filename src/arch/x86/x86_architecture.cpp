#include "arch/x86/debug_report.hpp"
#include "arch/x86/peak.hpp"
#include "arch/x86/probe_cpu.hpp"
#include "arch/x86/processor_set.hpp"
#include "arch/x86/x86_facts.hpp"
#include "machine/architecture.hpp"

// x86-64: everything through CPUID, processor by processor.
namespace wafertop {
namespace {

class x86_machine final : public architecture {
 public:
  // Only the report and the JSON count the processors, and say when those
  // counts hold part of the machine only.
  std::unique_ptr<probed_machine> probe(const probe_options& options) const override {
    std::optional<cpu_record> cpu = probe_cpu(options);
    if (!cpu) return nullptr;
    fill_peak_estimate(*cpu);
    report_unavailable_processors(cpu->topology);
    return std::make_unique<probed_record<cpu_record>>(std::move(*cpu), x86_facts_of);
  }

  int print_debug_report(const probe_options&, void (*header)()) const override {
    const std::optional<cpu_record> cpu = probe_for_debug();
    if (!cpu) return 1;
    header();
    wafertop::print_debug_report(*cpu);
    return 0;
  }

  int print_raw_dump(const probe_options& options, void (*header)()) const override {
    const std::optional<cpu_record> cpu = probe_for_dump(options);
    if (!cpu) return 1;
    header();
    return wafertop::print_raw_dump(*cpu) ? 0 : 1;
  }
};

}  // namespace

const architecture& x86_architecture() {
  static const x86_machine machine;
  return machine;
}

}  // namespace wafertop
