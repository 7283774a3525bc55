#include "arch/aarch64/arm_output.hpp"

#include "arch/aarch64/arm_machine_name.hpp"

#include <array>
#include <set>

#include "arch/aarch64/arm_core_types.hpp"
#include "arch/aarch64/arm_facts.hpp"
#include "arch/aarch64/arm_probe.hpp"
#include "cli/output.hpp"
#include "platform/arm_dump.hpp"
#include "platform/platform.hpp"
#include "probe/binding.hpp"
#include "probe/processor_walk.hpp"

namespace wafertop {
namespace {

using register_values = std::array<std::optional<uint64_t>, ARM_REGISTER_COUNT>;

unsigned long long wide(uint64_t v) {
  return static_cast<unsigned long long>(v);
}

// "0x%016llX 0x%016llX": AT_HWCAP and AT_HWCAP2.
std::string hwcap_words(const arm_hwcaps& h) {
  return format_text("0x%.16llX 0x%.16llX", wide(h.hwcap), wide(h.hwcap2));
}

void print_system_lines(const arm_record& r) {
  out_write("system:\n");
  if (r.hwcaps) out_write("  hwcap: " + hwcap_words(*r.hwcaps) + "\n");
  if (r.sve_vl_bytes) out_printf("  sve vector length: %u bytes\n", *r.sve_vl_bytes);
  if (r.sme_vl_bytes) out_printf("  sme vector length: %u bytes\n", *r.sme_vl_bytes);
  if (r.smbios_version)
    out_write("  smbios processor version: " + escape_file_content(*r.smbios_version) + "\n");
}

void print_files(const read_files& files, std::optional<std::size_t> cpu) {
  for (const auto& [path, bytes] : files)  // the map holds them in byte order of their paths
    if (processor_directory_of(path) == cpu) out_write(file_line(path, bytes) + "\n");
}

void print_block(int32_t i, const register_values& regs, const arm_processor& p,
                 const read_files& files) {
  out_printf("CPU %d:\n", i);
  for (const arm_register_row& row : ARM_REGISTERS)
    if (regs[row.id])
      out_printf("  %.*s: 0x%.16llX\n", static_cast<int>(row.name.size()), row.name.data(),
                 wide(*regs[row.id]));
  if (p.measured_mhz) out_printf("  measured frequency: %u MHz\n", *p.measured_mhz);
  print_files(files, p.cpu_id);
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
  read_files files;
  const std::optional<arm_record> r = probe_arm(options, arm_probe_depth::dump, &files);
  if (!r) return false;
  const auto regs = walk_processors(static_cast<int32_t>(r->processors.size()), [](int32_t) {
    register_values values{};
    for (const arm_register_row& row : ARM_REGISTERS)
      values[row.id] = current_platform().read_arm_register(row.id);
    return processor_step{values, walk_on::next};
  });
  if (!regs) return false;
  const std::vector<arm_core_type> types = arm_core_types(*r);
  out_printf("%s\n\n", arm_name_facts(*r, types).full.c_str());
  out_write("  register or file                     value\n");
  out_write("-----------------------------------------------------------------\n");
  print_system_lines(*r);
  print_files(files, std::nullopt);
  for (std::size_t i = 0; i < r->processors.size() && i < regs->size(); ++i)
    print_block(static_cast<int32_t>(i), (*regs)[i], r->processors[i], files);
  return true;
}

}  // namespace wafertop
