/*
 * Answers the program's platform questions from a recorded dump instead of the host. A successful
 * bind selects a block, and register reads then come from that block until another bind succeeds.
 * Files and counts are looked up in the shared dump, while counters and the path log record each
 * request, failed ones included.
 */
#include "platform/arm_table_platform.hpp"

#include "linux/cpu_list.hpp"
#include "platform/smt_state.hpp"

namespace wafertop {

arm_table_platform::arm_table_platform(arm_dump dump, table_platform_options options)
    : dump_(std::move(dump)), options_(std::move(options)) {
  // Keeps at least one block, so that current_ = 0 is a valid index before any bind; the added
  // block has no register values.
  if (dump_.processors.empty()) dump_.processors.emplace_back();
}

cpuid_regs arm_table_platform::cpuid(uint32_t /*leaf*/, uint32_t /*subleaf*/) {
  return {};
}

int32_t arm_table_platform::logical_processor_count() {
  return static_cast<int32_t>(dump_.processors.size());
}

int32_t arm_table_platform::online_processor_count() {
  // Each step can fail and fall through to the block count: "0-3,8" gives 5, an empty list gives
  // the number of blocks.
  if (const std::string* online = stored("/sys/devices/system/cpu/online"))
    if (const std::optional<cpu_ranges> set = cpu_ranges::parse(*online))
      if (const std::optional<int32_t> n = processor_count_of(*set)) return *n;
  return logical_processor_count();
}

bool arm_table_platform::smt_switched_off() {
  const auto as_view = [](const std::string* s) {
    return s != nullptr ? std::optional<std::string_view>(*s) : std::nullopt;
  };
  return smt_files_say_switched_off(as_view(stored("/sys/devices/system/cpu/smt/active")),
                                    as_view(stored("/sys/devices/system/cpu/smt/control")));
}

bool arm_table_platform::bind_to_processor(int32_t i) {
  ++bind_count_;
  // A refused or out-of-range bind leaves current_ alone, so later register reads still answer for
  // the previously bound block.
  if (processor(i) == nullptr || options_.refused_bindings.count(i) != 0) return false;
  current_ = i;
  return true;
}

std::optional<uint32_t> arm_table_platform::measure_frequency_mhz(int32_t i) {
  ++measurements_;
  const arm_dump_processor* p = processor(i);
  return p != nullptr ? p->measured_mhz : std::nullopt;
}

std::optional<std::string> arm_table_platform::read_system_file(std::string_view path) {
  files_read_.emplace_back(path);
  const std::string* s = stored(path);
  if (s == nullptr) return std::nullopt;
  return *s + "\n";
}

std::optional<std::size_t> arm_table_platform::system_cpu_id(int32_t i) {
  const arm_dump_processor* p = processor(i);
  return p != nullptr ? std::optional<std::size_t>(p->system_cpu) : std::nullopt;
}

std::optional<uint64_t> arm_table_platform::read_arm_register(arm_register r) {
  ++register_reads_;
  // Only r needs a check here: current_ changes solely in bind_to_processor, after its range
  // check.
  if (r >= ARM_REGISTER_COUNT) return std::nullopt;
  return dump_.processors[static_cast<std::size_t>(current_)].registers[r];
}

const std::string* arm_table_platform::stored(std::string_view path) const {
  const auto it = dump_.files.find(path);
  return it != dump_.files.end() ? &it->second : nullptr;
}

const arm_dump_processor* arm_table_platform::processor(int32_t i) const {
  // The sign is tested first, because a negative i would become a huge index in the cast.
  if (i < 0 || static_cast<std::size_t>(i) >= dump_.processors.size()) return nullptr;
  return &dump_.processors[static_cast<std::size_t>(i)];
}

}  // namespace wafertop
