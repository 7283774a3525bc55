#include "arch/aarch64/arm_facts.hpp"
#include "arch/aarch64/arm_output.hpp"
#include "arch/aarch64/arm_probe.hpp"
#include "machine/architecture.hpp"
#include "machine/partial_set.hpp"
#include "probe/binding.hpp"

// AArch64 Linux: the ID registers, the auxiliary vector and the kernel's files.
namespace wafertop {
namespace {

class aarch64_machine final : public architecture {
 public:
  // The facts name the cores through the tables, which report a part they lack.
  // The report and the JSON count the processors, and say when those counts
  // hold part of the machine only.
  std::unique_ptr<probed_machine> probe(const probe_options& options) const override {
    std::optional<arm_record> arm = probe_arm(options, probe_depth::report);
    if (!arm) return nullptr;
    report_partial_processor_set(static_cast<int32_t>(arm->processors.size()),
                                 online_processor_total());
    return std::make_unique<probed_record<arm_record>>(std::move(*arm), arm_report_facts);
  }

  // The debug report reads no topology or cache file.
  int print_debug_report(const probe_options& options, void (*header)()) const override {
    const std::optional<arm_record> arm = probe_arm(options, probe_depth::debug);
    if (!arm) return 1;
    header();
    print_arm_debug_report(*arm);
    return 0;
  }

  // The raw dump probes as it prints.
  int print_raw_dump(const probe_options& options, void (*header)()) const override {
    header();
    return print_arm_raw_dump(options) ? 0 : 1;
  }
};

}  // namespace

const architecture& aarch64_architecture() {
  static const aarch64_machine machine;
  return machine;
}

}  // namespace wafertop
