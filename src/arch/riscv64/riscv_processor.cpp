/*
 * Looks up riscv_hwprobe answers and combines them with the /proc/cpuinfo ids.
 */
#include "arch/riscv64/riscv_processor.hpp"

#include "arch/riscv64/riscv_values.hpp"

namespace wafertop {

std::optional<uint64_t> riscv_hwprobe_value(const riscv_processor& p, riscv_hwprobe_key key) {
  // The key is bounded before it indexes the answers.
  if (!p.hwprobe || key >= HWPROBE_KEY_COUNT) return std::nullopt;
  return known_hwprobe_value((*p.hwprobe)[key]);
}

riscv_ids riscv_ids_of(const riscv_processor& p) {
  // Each id falls back separately, so one triple can mix both sources.
  auto pick = [&p](riscv_hwprobe_key key, const std::optional<uint64_t>& cpuinfo) {
    const std::optional<uint64_t> probed = riscv_hwprobe_value(p, key);
    return probed ? probed : cpuinfo;
  };
  return {pick(HWPROBE_MVENDORID, p.mvendorid), pick(HWPROBE_MARCHID, p.marchid),
          pick(HWPROBE_MIMPID, p.mimpid)};
}

}  // namespace wafertop
