#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// The processor-group calls came with Windows 7.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#elif _WIN32_WINNT < 0x0601
#error "the processor-group calls need _WIN32_WINNT 0x0601 or later"
#endif
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/clock_measurement.hpp"
#include "platform/host_thread.hpp"
#include "platform/platform.hpp"
#include "platform/processor_groups.hpp"
#include "platform/x86_cpuid.hpp"

// The hardware platform on Windows: the cpuid instruction, the logical
// processors of every processor group, SetThreadGroupAffinity for the binding,
// threads for the walk over the processors, and the console of standard output.
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004  // older SDK headers lack it
#endif

namespace wafertop {
namespace {

// An affinity mask has one bit per processor of a group.
constexpr int32_t AFFINITY_MASK_BITS = 8 * static_cast<int32_t>(sizeof(KAFFINITY));

// The active mask of each of the first `count` groups, as the system describes
// them; nothing when it cannot say. Every offset and length of the system's
// answer is checked against the bytes it returned.
std::vector<uint64_t> active_group_masks(WORD count) {
  DWORD bytes = 0;
  if (GetLogicalProcessorInformationEx(RelationGroup, nullptr, &bytes) != 0 ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0)
    return {};
  // Aligned storage for the variable-length records.
  std::vector<uint64_t> storage((bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t));
  auto* const base = reinterpret_cast<BYTE*>(storage.data());
  if (GetLogicalProcessorInformationEx(
          RelationGroup, reinterpret_cast<PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX>(base),
          &bytes) == 0)
    return {};
  constexpr std::size_t HEADER = offsetof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX, Group) +
                                 offsetof(GROUP_RELATIONSHIP, GroupInfo);
  for (std::size_t at = 0; at + HEADER <= bytes;) {
    const auto* info = reinterpret_cast<const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(base + at);
    if (info->Size == 0 || info->Size > bytes - at) return {};
    if (info->Relationship == RelationGroup) {
      const GROUP_RELATIONSHIP& group = info->Group;
      if (group.ActiveGroupCount < count ||
          HEADER + std::size_t{count} * sizeof(PROCESSOR_GROUP_INFO) > info->Size)
        return {};
      // The groups' records follow the header, `count` of them within Size.
      std::vector<uint64_t> masks(count);
      for (WORD g = 0; g < count; ++g) {
        PROCESSOR_GROUP_INFO one{};
        std::memcpy(&one, base + at + HEADER + std::size_t{g} * sizeof one, sizeof one);
        masks[g] = one.ActiveProcessorMask;
      }
      return masks;
    }
    at += info->Size;
  }
  return {};
}

// Every active group, and the process's own group with the processors its
// affinity mask allows there: a launcher's mask or `start /affinity` leaves
// some out. A process starts with one thread, in its primary group, so the
// current thread's group is that one.
std::optional<processor_groups> system_processor_groups() {
  const WORD count = GetActiveProcessorGroupCount();
  if (count == 0) return std::nullopt;
  processor_groups groups;
  groups.active = active_group_masks(count);
  if (groups.active.empty()) return std::nullopt;
  GROUP_AFFINITY thread{};
  if (GetThreadGroupAffinity(GetCurrentThread(), &thread) == 0 || thread.Group >= count)
    return std::nullopt;
  groups.primary = thread.Group;
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  // Zero masks when the process already has threads in several groups; the
  // thread's own mask is then the one that holds.
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0 || process == 0)
    process = thread.Mask;
  groups.primary_affinity = process;
  return groups;
}

// What the system says without the group calls: the processors GetSystemInfo
// counts, in one group, limited by the process's affinity mask.
processor_groups single_group() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  const DWORD n = info.dwNumberOfProcessors;
  const uint64_t all =
      n >= static_cast<DWORD>(AFFINITY_MASK_BITS) ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0 || process == 0)
    process = all;
  return processor_groups{{all}, 0, process};
}

class windows_platform final : public platform {
 public:
  windows_platform() {
    if (const auto groups = system_processor_groups()) {
      numbering_ = number_processors(*groups);
    } else {
      numbering_ = number_processors(single_group());
      process_mask_binding_ = true;
    }
  }

  cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) override {
    return execute_cpuid(leaf, subleaf);
  }

  int32_t logical_processor_count() override {
    return static_cast<int32_t>(numbering_.reachable.size());
  }
  int32_t online_processor_count() override { return numbering_.online; }

  // Windows has no switch of its own for this that a program can read.
  bool smt_switched_off() override { return false; }

  // Only the calling thread is moved: a thread, unlike a process, can be moved
  // to another group, and the walk's threads each bind themselves. Its first
  // affinity is not restored: it ends with the process, and no other program
  // can see a thread's affinity.
  bool bind_to_processor(int32_t i) override {
    if (i < 0 || static_cast<std::size_t>(i) >= numbering_.reachable.size()) return false;
    const group_processor p = numbering_.reachable[static_cast<std::size_t>(i)];
    const KAFFINITY mask = KAFFINITY{1} << p.bit;
    if (process_mask_binding_) return SetProcessAffinityMask(GetCurrentProcess(), mask) != 0;
    GROUP_AFFINITY target{};
    target.Mask = mask;
    target.Group = p.group;
    return SetThreadGroupAffinity(GetCurrentThread(), &target, nullptr) != 0;
  }

  // A binding of the process's mask moves every thread at once.
  bool supports_parallel_walk() override { return !process_mask_binding_; }

  std::unique_ptr<joined_thread> start_thread(std::function<void()> work, int32_t i) override {
    std::optional<host_processor> on;
    if (i >= 0 && static_cast<std::size_t>(i) < numbering_.reachable.size()) {
      const group_processor p = numbering_.reachable[static_cast<std::size_t>(i)];
      on = host_processor{p.group, p.bit};
    }
    return start_host_thread(std::move(work), on);
  }

  // The visible window, not the whole screen buffer.
  std::optional<terminal_size> get_terminal_size() override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0)
      return std::nullopt;
    return terminal_size{info.srWindow.Right - info.srWindow.Left + 1,
                         info.srWindow.Bottom - info.srWindow.Top + 1};
  }

  // The mode is read back after the change: only the console knows whether it
  // took. A handle that is no console (a file, a pipe) has no mode at all, and
  // is then left alone rather than given a mode of the virtual-terminal bit only.
  bool enable_escape_processing() override {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode) != 0)
      SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    DWORD now = 0;
    if (GetConsoleMode(out, &now) == 0) return false;
    return (now & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }

  // No interface tells the maximum boost clock without privileges (those that
  // answer give the base clock), so the system's maximum stays unknown here;
  // measuring works as everywhere.
  std::optional<uint32_t> measure_frequency_mhz(int32_t i) override {
    return i >= 0 && i < logical_processor_count() ? measure_host_clock_mhz() : std::nullopt;
  }

 private:
  processor_numbering numbering_;
  // Without the group calls the process is bound within its own group.
  bool process_mask_binding_ = false;
};

}  // namespace

std::unique_ptr<platform> make_host_platform() {
  return std::make_unique<windows_platform>();
}

}  // namespace wafertop
