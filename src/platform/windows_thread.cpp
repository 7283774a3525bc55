#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <climits>
#include <utility>

#include "platform/host_thread.hpp"

// A Windows thread with a stack of 1 MiB reserved: a walk's thread reads
// registers and formats a few lines.
namespace wafertop {
namespace {

constexpr SIZE_T STACK_BYTES = SIZE_T{1} << 20;

class win32_thread final : public joined_thread {
 public:
  explicit win32_thread(std::function<void()> work) : work_(std::move(work)) {}
  ~win32_thread() override {
    if (thread_ == nullptr) return;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  win32_thread(const win32_thread&) = delete;
  win32_thread& operator=(const win32_thread&) = delete;

  // A thread to be placed on a processor is created suspended and placed
  // before it first runs, so that it is not started elsewhere and moved once
  // it runs. Where the placement is refused, it runs where the system puts it.
  bool start(std::optional<host_processor> on) {
    const bool place = on && on->number < sizeof(KAFFINITY) * CHAR_BIT;
    thread_ =
        CreateThread(nullptr, STACK_BYTES, &win32_thread::run, this,
                     STACK_SIZE_PARAM_IS_A_RESERVATION | (place ? CREATE_SUSPENDED : 0), nullptr);
    if (thread_ == nullptr || !place) return thread_ != nullptr;
    GROUP_AFFINITY target{};
    target.Mask = KAFFINITY{1} << on->number;
    target.Group = on->group;
    SetThreadGroupAffinity(thread_, &target, nullptr);
    if (ResumeThread(thread_) != static_cast<DWORD>(-1)) return true;
    // It never ran: nothing of its work is lost.
    TerminateThread(thread_, 0);
    CloseHandle(thread_);
    thread_ = nullptr;
    return false;
  }

 private:
  static DWORD WINAPI run(LPVOID self) {
    static_cast<win32_thread*>(self)->work_();
    return 0;
  }

  std::function<void()> work_;
  HANDLE thread_ = nullptr;
};

}  // namespace

std::unique_ptr<joined_thread> start_host_thread(std::function<void()> work,
                                                 std::optional<host_processor> on) {
  auto thread = std::make_unique<win32_thread>(std::move(work));
  if (!thread->start(on)) return nullptr;
  return thread;
}

}  // namespace wafertop
