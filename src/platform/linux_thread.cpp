#include <malloc.h>
#include <pthread.h>

#include <utility>

#include "platform/host_thread.hpp"
#include "platform/linux_cpu_set.hpp"

// A POSIX thread with a stack of 1 MiB, not the default 8: a walk's thread
// reads registers and formats a few lines.
namespace wafertop {
namespace {

constexpr std::size_t STACK_BYTES = std::size_t{1} << 20;

class posix_thread final : public joined_thread {
 public:
  explicit posix_thread(std::function<void()> work) : work_(std::move(work)) {}
  ~posix_thread() override {
    if (started_) pthread_join(thread_, nullptr);
  }
  posix_thread(const posix_thread&) = delete;
  posix_thread& operator=(const posix_thread&) = delete;

  // A thread placed on its processor by the C library runs there from its
  // first instruction: it is not started elsewhere and moved once it runs.
  // Where that placement is refused, the thread starts where the system puts
  // it.
  bool start(std::optional<host_processor> on) {
    if (on && with_one_cpu(on->number, [this](std::size_t bytes, const cpu_set_t* set) {
          return create([&](pthread_attr_t& attr) {
            return pthread_attr_setaffinity_np(&attr, bytes, set) == 0;
          });
        }))
      return true;
    return create([](pthread_attr_t&) { return true; });
  }

 private:
  template <typename Place>
  bool create(Place&& place) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_attr_setstacksize(&attr, STACK_BYTES);
    started_ = place(attr) && pthread_create(&thread_, &attr, &posix_thread::run, this) == 0;
    pthread_attr_destroy(&attr);
    return started_;
  }

  static void* run(void* self) {
    static_cast<posix_thread*>(self)->work_();
    return nullptr;
  }

  std::function<void()> work_;
  pthread_t thread_{};
  bool started_ = false;
};

// A thread's first allocation would otherwise give it an allocator arena of its
// own: a mapping set up and trimmed, its first pages faulted in (each fault a
// trap to a hypervisor), to hold a few kilobytes. The walk's threads allocate
// little, so they share the process's arena.
void share_one_arena() {
#ifdef M_ARENA_MAX
  static const bool shared = mallopt(M_ARENA_MAX, 1) == 1;
  (void)shared;
#endif
}

}  // namespace

std::unique_ptr<joined_thread> start_host_thread(std::function<void()> work,
                                                 std::optional<host_processor> on) {
  share_one_arena();
  auto thread = std::make_unique<posix_thread>(std::move(work));
  if (!thread->start(on)) return nullptr;
  return thread;
}

}  // namespace wafertop
