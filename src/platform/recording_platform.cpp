/*
 * Stands between the program and another platform: calls are forwarded to the inner platform, and
 * the answers that belong in a dump are also stored in a recorded machine. The inner call is made
 * before the record lock is taken, so threads walking different processors wait for each other
 * only while storing. Files are the exception that is also answered from the record, so a path
 * already read or found absent is not asked for again. A scope object installs the recorder around
 * the current platform and puts a platform back when it ends.
 */
#include "platform/recording_platform.hpp"

#include <algorithm>
#include <utility>

#include "platform/dump_text.hpp"

namespace wafertop {
namespace {

// The processor the calling thread is bound to in the recorder; -1 before its
// first binding.
thread_local int32_t bound_here = -1;

// An empty answer leaves the slot open, so a later call that does get a value can still fill it.
template <typename T>
void keep_first(std::optional<T>& kept, const std::optional<T>& value) {
  if (!kept) kept = value;
}

}  // namespace

// At least one processor block is made even if the inner platform counts none, so reads by an
// unbound thread have block 0 to go to. The map leads from the system's CPU number to the block:
// if processor 2 is the system's CPU 4, files of cpu4 land in processors[2].
recording_platform::recording_platform(std::unique_ptr<platform> inner) : inner_(std::move(inner)) {
  const int32_t n = std::max(inner_->logical_processor_count(), 1);
  machine_.architecture = inner_->architecture();
  machine_.processors.resize(static_cast<std::size_t>(n));
  bound_reads_.resize(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const std::size_t k = inner_->system_cpu_id(i).value_or(static_cast<std::size_t>(i));
    machine_.processors[static_cast<std::size_t>(i)].system_cpu = k;
    block_of_cpu_.emplace(k, static_cast<std::size_t>(i));
  }
  // The variable belongs to the thread and outlives a recorder, so a binding made under an earlier
  // one must not count here. Only the constructing thread's copy is reset.
  bound_here = -1;
}

// Passed through only; no row is added to the record here.
cpuid_regs recording_platform::cpuid(uint32_t leaf, uint32_t subleaf) {
  return inner_->cpuid(leaf, subleaf);
}

int32_t recording_platform::logical_processor_count() {
  return inner_->logical_processor_count();
}

int32_t recording_platform::online_processor_count() {
  return inner_->online_processor_count();
}

bool recording_platform::smt_switched_off() {
  return inner_->smt_switched_off();
}

bool recording_platform::bind_to_processor(int32_t i) {
  if (!inner_->bind_to_processor(i)) return false;
  // Set only after the inner platform accepted the binding, since register reads are filed under
  // this number.
  bound_here = i;
  return true;
}

bool recording_platform::supports_parallel_walk() {
  return inner_->supports_parallel_walk();
}

std::unique_ptr<joined_thread> recording_platform::start_thread(std::function<void()> work,
                                                                int32_t i) {
  return inner_->start_thread(std::move(work), i);
}

std::optional<terminal_size> recording_platform::get_terminal_size() {
  return inner_->get_terminal_size();
}

bool recording_platform::enable_escape_processing() {
  return inner_->enable_escape_processing();
}

recorded_processor* recording_platform::processor(int32_t i) {
  if (i < 0 || static_cast<std::size_t>(i) >= machine_.processors.size()) return nullptr;
  return &machine_.processors[static_cast<std::size_t>(i)];
}

// The caller must hold record_lock_, also while it uses the returned reference. Files of a CPU
// that has no block go to elsewhere_, which serves repeated reads but is not part of the record
// handed out.
recorded_files& recording_platform::files_for(std::string_view path) {
  const std::optional<std::size_t> k = processor_directory_of(path);
  if (!k) return machine_.system_files;
  const auto block = block_of_cpu_.find(*k);
  return block != block_of_cpu_.end() ? machine_.processors[block->second].files : elsewhere_;
}

std::optional<uint32_t> recording_platform::os_max_frequency_khz(int32_t i) {
  const std::optional<uint32_t> khz = inner_->os_max_frequency_khz(i);
  const locked lock(record_lock_);
  if (recorded_processor* p = processor(i)) keep_first(p->clocks.os_max_khz, khz);
  return khz;
}

std::optional<uint32_t> recording_platform::measure_frequency_mhz(int32_t i) {
  const std::optional<uint32_t> mhz = inner_->measure_frequency_mhz(i);
  const locked lock(record_lock_);
  if (recorded_processor* p = processor(i)) keep_first(p->clocks.measured_mhz, mhz);
  return mhz;
}

machine_architecture recording_platform::architecture() {
  return inner_->architecture();
}

std::optional<std::string> recording_platform::read_system_file(std::string_view path) {
  {
    const locked lock(record_lock_);
    const recorded_files& files = files_for(path);
    if (const auto it = files.find(path); it != files.end()) return std::string(it->second);
    if (absent_.contains(path)) return std::nullopt;
  }
  // Read without the lock, so two threads may both miss and read the same path. emplace then keeps
  // whichever is stored first, while each caller gets the bytes it read itself.
  std::optional<std::string> bytes = inner_->read_system_file(path);
  const locked lock(record_lock_);
  if (bytes) {
    files_for(path).emplace(path, *bytes);  // the first read of it stays
  } else {
    absent_.emplace(path);
  }
  return bytes;
}

std::optional<std::size_t> recording_platform::system_cpu_id(int32_t i) {
  return inner_->system_cpu_id(i);
}

std::optional<uint64_t> recording_platform::read_arm_register(arm_register r) {
  const std::optional<uint64_t> value = inner_->read_arm_register(r);
  if (r >= ARM_REGISTER_COUNT) return value;
  const bool bound = bound_here >= 0;
  const locked lock(record_lock_);
  // A read from a thread that was never bound is filed under processor 0.
  const int32_t i = bound ? bound_here : 0;
  recorded_processor* p = processor(i);
  if (p == nullptr) return value;
  bool& bound_read = bound_reads_[static_cast<std::size_t>(i)][r];
  // A bound read outranks an unbound one, and the first of its kind stays. If an unbound read
  // stored 5 and a thread bound to processor 0 then reads 7, 7 replaces it and later reads change
  // nothing. A bound read that finds nothing also clears the unbound value.
  if (bound_read || (!bound && p->arm_registers[r])) return value;
  p->arm_registers[r] = value;
  bound_read = bound;
  return value;
}

std::optional<arm_hwcaps> recording_platform::hwcaps() {
  const std::optional<arm_hwcaps> h = inner_->hwcaps();
  const locked lock(record_lock_);
  keep_first(machine_.hwcaps, h);
  return h;
}

std::optional<uint32_t> recording_platform::sve_vector_length() {
  const std::optional<uint32_t> vl = inner_->sve_vector_length();
  const locked lock(record_lock_);
  keep_first(machine_.sve_vl_bytes, vl);
  return vl;
}

std::optional<uint32_t> recording_platform::sme_vector_length() {
  const std::optional<uint32_t> vl = inner_->sme_vector_length();
  const locked lock(record_lock_);
  keep_first(machine_.sme_vl_bytes, vl);
  return vl;
}

std::optional<std::string> recording_platform::smbios_processor_version() {
  std::optional<std::string> version = inner_->smbios_processor_version();
  const locked lock(record_lock_);
  keep_first(machine_.smbios_processor_version, version);
  return version;
}

std::optional<riscv_hwprobe_values> recording_platform::riscv_hwprobe(int32_t i) {
  const std::optional<riscv_hwprobe_values> values = inner_->riscv_hwprobe(i);
  const locked lock(record_lock_);
  // Unlike the fields filled by keep_first, the latest successful answer replaces the earlier one.
  if (recorded_processor* p = processor(i); p != nullptr && values) p->riscv_hwprobe = *values;
  return values;
}

std::optional<uint64_t> recording_platform::riscv_hwcap() {
  const std::optional<uint64_t> hwcap = inner_->riscv_hwcap();
  const locked lock(record_lock_);
  // The single RISC-V word shares the hwcaps field with AArch64: it goes first, and the second
  // word is 0.
  if (hwcap && !machine_.hwcaps) machine_.hwcaps = arm_hwcaps{*hwcap, 0};
  return hwcap;
}

std::optional<uint64_t> recording_platform::riscv_vlenb() {
  const std::optional<uint64_t> vlenb = inner_->riscv_vlenb();
  const locked lock(record_lock_);
  // One reading stands for the whole system, so it is copied to each processor that has none yet.
  if (vlenb)
    for (recorded_processor& p : machine_.processors)
      keep_first(p.riscv_vlenb, vlenb);
  return vlenb;
}

recorded_machine recording_platform::take_record() {
  const locked lock(record_lock_);
  recorded_machine m = std::move(machine_);
  // The recorder stays usable after handing out its record: the new one has the same architecture,
  // block count and CPU numbers, so block_of_cpu_ still fits. Clearing the bound marks and the
  // remembered files makes later reads count afresh.
  machine_ = {};
  machine_.architecture = m.architecture;
  machine_.processors.resize(m.processors.size());
  for (std::size_t n = 0; n < m.processors.size(); ++n)
    machine_.processors[n].system_cpu = m.processors[n].system_cpu;
  bound_reads_.assign(bound_reads_.size(), {});
  elsewhere_.clear();
  absent_.clear();
  return m;
}

recording_scope::recording_scope() {
  current_platform();  // a recorder of nothing is the caller's fault, reported as such
  // The current platform is taken out first because the recorder must own it; until the second
  // replace_platform nothing is installed, so no other thread may use the machine meanwhile. The
  // raw pointer is kept because ownership passes to the installed slot.
  auto recorder = std::make_unique<recording_platform>(replace_platform(nullptr));
  recorder_ = recorder.get();
  replace_platform(std::move(recorder));
}

recording_scope::~recording_scope() {
  // The recorder must still be the installed platform here. Holding it in a local keeps it alive
  // while release() is called on it; it is destroyed when this destructor returns.
  std::unique_ptr<platform> recorder = replace_platform(nullptr);
  replace_platform(recorder_->release());
}

}  // namespace wafertop
