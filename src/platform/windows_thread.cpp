#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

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

  bool start() {
    thread_ = CreateThread(nullptr, STACK_BYTES, &win32_thread::run, this,
                           STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    return thread_ != nullptr;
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

std::unique_ptr<joined_thread> start_host_thread(std::function<void()> work) {
  auto thread = std::make_unique<win32_thread>(std::move(work));
  if (!thread->start()) return nullptr;
  return thread;
}

}  // namespace wafertop
