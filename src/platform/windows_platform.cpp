#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/clock_measurement.hpp"
#include "platform/platform.hpp"
#include "platform/x86_cpuid.hpp"

// The hardware platform on Windows: the cpuid instruction, the processors that
// GetSystemInfo counts, SetProcessAffinityMask for the binding, and the console
// of standard output.
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004  // older SDK headers lack it
#endif

namespace wafertop {
namespace {

// An affinity mask has one bit per processor of the process's group.
constexpr int32_t AFFINITY_MASK_BITS = 8 * static_cast<int32_t>(sizeof(DWORD_PTR));

int32_t system_processor_count() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return static_cast<int32_t>(info.dwNumberOfProcessors);
}

class windows_platform final : public platform {
 public:
  windows_platform() : count_(system_processor_count()) {}

  cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) override {
    return execute_cpuid(leaf, subleaf);
  }

  int32_t logical_processor_count() override { return count_; }
  // The processors counted are all that GetSystemInfo reports, whatever the
  // process's affinity mask, so none is ever left out.
  int32_t online_processor_count() override { return count_; }

  // Only bit i of the mask is set, so processors 0..63 can be reached.
  bool bind_to_processor(int32_t i) override {
    if (i < 0 || i >= count_ || i >= AFFINITY_MASK_BITS) return false;
    const DWORD_PTR mask = DWORD_PTR{1} << static_cast<unsigned>(i);
    return SetProcessAffinityMask(GetCurrentProcess(), mask) != 0;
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
    return i >= 0 && i < count_ ? measure_host_clock_mhz() : std::nullopt;
  }

 private:
  int32_t count_;
};

}  // namespace

std::unique_ptr<platform> make_host_platform() {
  return std::make_unique<windows_platform>();
}

}  // namespace wafertop
