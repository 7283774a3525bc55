/*
 * Prints the debug report from a record that is already probed, and the raw dump from a probe it
 * runs itself. The dump works in two stages: inside a recording scope it probes at full depth and
 * makes further reads of files and registers, then it takes the recording and prints from it. All
 * reads come before the first line of output, so a failed probe or walk returns false with no
 * partial table.
 */
#include "probe/arm/arm_output.hpp"

#include <array>
#include <set>

#include "cli/output.hpp"
#include "platform/dump_reader.hpp"
#include "platform/platform.hpp"
#include "platform/recording_platform.hpp"
#include "probe/arm/arm_core_types.hpp"
#include "probe/arm/arm_probe.hpp"
#include "probe/binding.hpp"
#include "probe/processor_walk.hpp"
#include "report/arm_facts.hpp"

namespace wafertop {
namespace {

unsigned long long wide(uint64_t v) {
  return static_cast<unsigned long long>(v);
}

// "0x%016llX 0x%016llX": AT_HWCAP and AT_HWCAP2.
std::string hwcap_words(const arm_hwcaps& h) {
  // The casts in wide() match the ll length modifier, since uint64_t is plain unsigned long on
  // some platforms.
  return format_text("0x%.16llX 0x%.16llX", wide(h.hwcap), wide(h.hwcap2));
}

// Files the report does not read, kept in the dump for a problem report: the
// board, the SoC's identification and each processor's cpufreq driver.
constexpr std::string_view DUMP_ONLY_SYSTEM_FILES[] = {
    "/proc/device-tree/model", "/sys/devices/soc0/family", "/sys/devices/soc0/machine",
    "/sys/devices/soc0/soc_id"};
constexpr std::string_view DUMP_ONLY_CPU_FILES[] = {"cpufreq/scaling_driver"};

void read_dump_only_files(const arm_record& r) {
  platform& p = current_platform();
  for (const std::string_view path : DUMP_ONLY_SYSTEM_FILES)
    p.read_system_file(path);
  // The path needs the system's CPU number, which can differ from the processor's index in the
  // record.
  for (const arm_processor& processor : r.processors)
    for (const std::string_view name : DUMP_ONLY_CPU_FILES)
      p.read_system_file(cpu_directory(processor.cpu_id) + std::string(name));
}

// Every register on every processor, read there.
bool read_every_register(const arm_record& r) {
  // The values are dropped here because the reads are made for the recording; a refused binding
  // makes the result false.
  return walk_processors(static_cast<int32_t>(r.processors.size()), [](int32_t) {
    for (const arm_register_row& row : ARM_REGISTERS)
      current_platform().read_arm_register(row.id);
    return walk_on::next;
  });
}

}  // namespace

void print_arm_debug_report(const arm_record& r) {
  const std::vector<arm_core_type> types = arm_core_types(r);
  arm_uarch_names(types, r);
  out_printf("%s\n", arm_name_facts(r, types).full.c_str());
  std::set<uint64_t> shown;
  for (const arm_processor& p : r.processors)
    if (p.midr && shown.insert(*p.midr).second)
      out_printf("- MIDR_EL1: 0x%.16llX\n", wide(*p.midr));
  if (r.hwcaps) out_write("- HWCAP: " + hwcap_words(*r.hwcaps) + "\n");
  if (r.sve_vl_bytes) out_printf("- SVE vector length: %u bytes\n", *r.sve_vl_bytes);
}

bool print_arm_raw_dump(const probe_options& options) {
  std::optional<recorded_machine> machine;
  std::optional<arm_record> r;
  {
    recording_scope recording;
    r = probe_arm(options, arm_probe_depth::full);
    if (!r) return false;
    read_dump_only_files(*r);
    if (!read_every_register(*r)) return false;
    // Taken last, so that the record includes the extra files and registers read above.
    machine = recording.take_record();
  }
  const std::vector<arm_core_type> types = arm_core_types(*r);
  out_printf("%s\n\n", arm_name_facts(*r, types).full.c_str());
  out_write("  register or file                     value\n");
  out_write("-----------------------------------------------------------------\n");
  write_dump_body(*machine, [](std::string_view piece) { out_write(piece); });
  return true;
}

}  // namespace wafertop
