/*
 * Prints the debug report from a record already probed, and the raw dump from a probe of its own
 * made under a recording. Both group the processors into core types to get the machine's full
 * name, which is printed first.
 */
#include "arch/aarch64/arm_output.hpp"

#include "arch/aarch64/arm_machine_name.hpp"

#include <array>
#include <set>

#include "arch/aarch64/arm_core_types.hpp"
#include "arch/aarch64/arm_facts.hpp"
#include "arch/aarch64/arm_probe.hpp"
#include "cli/output.hpp"
#include "platform/dump_writer.hpp"
#include "platform/platform.hpp"
#include "platform/recording_platform.hpp"
#include "probe/binding.hpp"
#include "probe/processor_walk.hpp"

namespace wafertop {
namespace {

unsigned long long wide(uint64_t v) {
  // uint64_t is unsigned long on 64-bit Linux, while %llX takes unsigned long long.
  return static_cast<unsigned long long>(v);
}

// "0x%016llX 0x%016llX": AT_HWCAP and AT_HWCAP2.
std::string hwcap_words(const arm_hwcaps& h) {
  return format_text("0x%.16llX 0x%.16llX", wide(h.hwcap), wide(h.hwcap2));
}

// Every register on every processor, read there.
bool read_every_register(const arm_record& r) {
  return walk_processors(static_cast<int32_t>(r.processors.size()), [](int32_t) {
    // The values are dropped here; the dump takes them from the recording around this walk.
    for (const arm_register_row& row : ARM_REGISTERS)
      current_platform().read_arm_register(row.id);
    return walk_on::next;
  });
}

}  // namespace

void print_arm_debug_report(const arm_record& r) {
  const std::vector<arm_core_type> types = arm_core_types(r);
  arm_uarch_names(types, r);
  const arm_machine_name name = name_arm_machine(r, types);
  out_printf("%s\n", name.full.c_str());
  std::set<uint64_t> shown;
  for (const arm_processor& p : r.processors)
    if (p.midr && shown.insert(*p.midr).second)
      out_printf("- MIDR_EL1: 0x%.16llX\n", wide(*p.midr));
  if (name.debug_text) out_write("- Chip: " + *name.debug_text + "\n");
  if (r.hwcaps) out_write("- HWCAP: " + hwcap_words(*r.hwcaps) + "\n");
  if (r.sve_vl_bytes) out_printf("- SVE vector length: %u bytes\n", *r.sve_vl_bytes);
}

bool print_arm_raw_dump(const probe_options& options) {
  std::optional<recorded_machine> machine;
  std::optional<arm_record> r;
  {
    // Opened before the probe so that its reads are recorded too, and the record is taken before
    // the scope closes.
    recording_scope recording;
    r = probe_arm(options, probe_depth::dump);
    if (!r) return false;
    if (!read_every_register(*r)) return false;
    machine = recording.take_record();
  }
  // Naming runs after the record is taken, so it adds nothing to the dump.
  const std::vector<arm_core_type> types = arm_core_types(*r);
  out_printf("%s\n\n", arm_name_facts(*r, types).full.c_str());
  out_write("  register or file                     value\n");
  out_write("-----------------------------------------------------------------\n");
  write_dump_body(*machine, [](std::string_view piece) { out_write(piece); });
  return true;
}

}  // namespace wafertop
