/*
 * Answers a program's questions about its machine from a recording instead of the hardware.
 * Binding selects a block by index, and the CPUID and Arm register reads answer from that selected
 * block, while the queries that take a processor index go straight to that block and ignore the
 * binding. File questions, including those about online processors and SMT, go through one lookup
 * that tries a processor's own files before the system's. Along the way the object counts the
 * calls and logs the paths and the CPUID misses, so a caller can check afterwards what was asked.
 */
#include <algorithm>

#include "platform/table_platform.hpp"

#include "platform/cpu_list.hpp"
#include "platform/dump_text.hpp"
#include "platform/smt_state.hpp"

namespace wafertop {
namespace {}  // namespace

// An empty recording gets one default block, so index 0, the selection before any binding, exists
// for cpuid and read_arm_register, which index without a check. Where two blocks carry the same
// system CPU number, emplace keeps the first, and file lookups use that one.
table_platform::table_platform(recorded_machine machine, table_platform_options options)
    : machine_(std::move(machine)), options_(std::move(options)) {
  if (machine_.processors.empty()) machine_.processors.emplace_back();
  for (std::size_t n = 0; n < machine_.processors.size(); ++n)
    block_of_cpu_.emplace(machine_.processors[n].system_cpu, n);
}

table_platform::table_platform(std::vector<cpuid_table> processors, table_platform_options options)
    : table_platform(x86_machine(std::move(processors)), std::move(options)) {}

cpuid_regs table_platform::cpuid(uint32_t leaf, uint32_t subleaf) {
  ++cpuid_count_;
  const cpuid_table& table = machine_.processors[static_cast<std::size_t>(current_)].cpuid;
  const uint32_t looked_up = options_.ignore_subleaf ? 0 : subleaf;
  if (std::optional<cpuid_regs> row = table.find(leaf, looked_up)) return *row;
  // A set, so repeating the same miss leaves one entry although cpuid_count_ rises each time.
  absent_.insert({current_, leaf, looked_up});
  return cpuid_regs{};
}

int32_t table_platform::logical_processor_count() {
  return static_cast<int32_t>(machine_.processors.size());
}

int32_t table_platform::online_processor_count() {
  if (options_.online_processors) return *options_.online_processors;
  // A missing file, text that does not parse and a set that yields no count all fall through to
  // the block count.
  if (const std::optional<std::string_view> online = stored("/sys/devices/system/cpu/online"))
    if (const std::optional<cpu_ranges> set = cpu_ranges::parse(*online))
      if (const std::optional<int32_t> n = processor_count_of(*set)) return *n;
  return logical_processor_count();
}

bool table_platform::smt_switched_off() {
  return options_.smt_off ||
         smt_files_say_switched_off(stored("/sys/devices/system/cpu/smt/active"),
                                    stored("/sys/devices/system/cpu/smt/control"));
}

// A refused or out-of-range binding still counts as an attempt but leaves the earlier selection in
// place, so current_ stays a valid index.
bool table_platform::bind_to_processor(int32_t i) {
  ++bind_count_;
  if (processor(i) == nullptr || options_.refused_bindings.count(i) != 0) return false;
  current_ = i;
  return true;
}

std::optional<uint32_t> table_platform::os_max_frequency_khz(int32_t i) {
  ++os_frequency_queries_;
  const recorded_processor* p = processor(i);
  return p != nullptr ? p->clocks.os_max_khz : std::nullopt;
}

std::optional<uint32_t> table_platform::measure_frequency_mhz(int32_t i) {
  ++measurements_;
  const recorded_processor* p = processor(i);
  return p != nullptr ? p->clocks.measured_mhz : std::nullopt;
}

std::optional<std::string> table_platform::read_system_file(std::string_view path) {
  files_read_ += path;
  files_read_ += '\0';
  ++file_reads_;
  const std::optional<std::string_view> s = stored(path);
  if (!s) return std::nullopt;
  return std::string(*s);
}

std::vector<std::string> table_platform::files_read() const {
  std::vector<std::string> paths;
  // Each path ends with its NUL, so find succeeds on every pass. For "a", NUL, "bc", NUL the
  // passes start at 0 and 2, and at reaches 5, the buffer's size, which ends the loop.
  for (std::size_t at = 0; at < files_read_.size();) {
    const std::size_t end = files_read_.find('\0', at);
    paths.emplace_back(files_read_.substr(at, end - at));
    at = end + 1;
  }
  return paths;
}

std::optional<std::size_t> table_platform::system_cpu_id(int32_t i) {
  const recorded_processor* p = processor(i);
  return p != nullptr ? std::optional<std::size_t>(p->system_cpu) : std::nullopt;
}

std::optional<riscv_hwprobe_values> table_platform::riscv_hwprobe(int32_t i) {
  if (machine_.architecture != machine_architecture::riscv64 || i < 0 ||
      static_cast<std::size_t>(i) >= machine_.processors.size())
    return std::nullopt;
  const riscv_hwprobe_values& values =
      machine_.processors[static_cast<std::size_t>(i)].riscv_hwprobe;
  if (std::none_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }))
    return std::nullopt;
  return values;
}

std::optional<uint64_t> table_platform::riscv_hwcap() {
  // The architecture test keeps another architecture's hwcap word from being returned as a RISC-V
  // one.
  if (machine_.architecture != machine_architecture::riscv64 || !machine_.hwcaps)
    return std::nullopt;
  return machine_.hwcaps->hwcap;
}

std::optional<uint64_t> table_platform::riscv_vlenb() {
  if (machine_.architecture != machine_architecture::riscv64) return std::nullopt;
  // Blocks without a value are skipped, so the answer may come from a later block than block 0.
  for (const recorded_processor& p : machine_.processors)
    if (p.riscv_vlenb) return p.riscv_vlenb;
  return std::nullopt;
}

std::optional<uint64_t> table_platform::read_arm_register(arm_register r) {
  ++register_reads_;
  if (r >= ARM_REGISTER_COUNT) return std::nullopt;
  return machine_.processors[static_cast<std::size_t>(current_)].arm_registers[r];
}

// Returns a view rather than a copy, so it depends on machine_ staying unchanged; read_system_file
// copies it into a string for its caller. If block 1 records system CPU 4, a path in cpu4's
// directory is sought in block 1 first, then among the system files.
std::optional<std::string_view> table_platform::stored(std::string_view path) const {
  // A processor's own files stand in its block; a dump made elsewhere may keep
  // them under system:.
  if (const std::optional<std::size_t> k = processor_directory_of(path))
    if (const auto block = block_of_cpu_.find(*k); block != block_of_cpu_.end()) {
      const recorded_files& files = machine_.processors[block->second].files;
      if (const auto it = files.find(path); it != files.end()) return it->second;
    }
  const auto it = machine_.system_files.find(path);
  if (it == machine_.system_files.end()) return std::nullopt;
  return it->second;
}

const recorded_processor* table_platform::processor(int32_t i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= machine_.processors.size()) return nullptr;
  return &machine_.processors[static_cast<std::size_t>(i)];
}

}  // namespace wafertop
