#include <cpuid.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// The floor of the benchmark: executes a recorded sequence of CPUID
// instructions and processor bindings, then writes as many bytes as the
// recorded run wrote, in one write per stream. Nothing else: no parsing, no
// formatting. The sequence comes on standard input (one read):
//   uint32 stdout bytes, uint32 stderr bytes, uint32 count,
//   count x (uint32 kind, uint32 a, uint32 b)   kind 0: CPUID leaf a subleaf b;
//                                               kind 1: bind to CPU a (the
//                                                 program's processor b);
//                                               kind 2: read CPU a's cpufreq
//                                                 files (driver, maximum);
//                                               kind 4: a walk that may visit its
//                                                 processors at once starts
// (a measured clock, kind 3, is not repeated: the floor is of the report.)
// With --parallel, each such walk runs as the program runs it: the bindings
// after the mark (processors 0, 1, ... in order) and what follows each are
// visited on up to 64 threads, thread t started on the processor of visit t
// (placed there before it first runs), visiting it first (its binding moves
// nothing) and then taking the next visit from a shared counter, each binding
// itself; the calling thread makes the visits of threads that could not
// start, then binds to the last processor visited. Without it the marks are
// ignored.
namespace {

constexpr std::size_t BUFFER_SIZE = std::size_t{1} << 24;
alignas(16) unsigned char buffer[BUFFER_SIZE];

std::size_t read_all(int fd, unsigned char* to, std::size_t room) {
  std::size_t got = 0;
  while (got < room) {
    const ssize_t n = ::read(fd, to + got, room - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

void write_all(int fd, const unsigned char* from, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, from, size);
    if (n <= 0) return;
    from += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Opens and reads one small file, as the program reads the cpufreq files.
uint32_t read_small_file(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[64];
  const ssize_t n = ::read(fd, text, sizeof text);
  ::close(fd);
  return n > 0 ? static_cast<uint32_t>(text[0]) : 0;
}

uint32_t read_cpufreq_files(uint32_t cpu) {
  char path[128];
  std::snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu%u/cpufreq/scaling_driver", cpu);
  uint32_t mix = read_small_file(path);
  std::snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu%u/cpufreq/cpuinfo_max_freq", cpu);
  return mix ^ read_small_file(path);
}

uint32_t word(std::size_t index) {
  uint32_t v;
  std::memcpy(&v, buffer + 4 * index, sizeof v);
  return v;
}

struct op {
  uint32_t kind;
  uint32_t a;
  uint32_t b;
};

op op_at(uint32_t i) {
  return {word(3 + 3 * std::size_t{i}), word(4 + 3 * std::size_t{i}), word(5 + 3 * std::size_t{i})};
}

void bind_to(uint32_t cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);  // the calling thread
}

uint32_t execute(const op& o) {
  if (o.kind == 1) bind_to(o.a);
  if (o.kind == 2) return read_cpufreq_files(o.a);
  if (o.kind != 0) return 0;
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid_count(o.a, o.b, eax, ebx, ecx, edx);
  return eax ^ ebx ^ ecx ^ edx;
}

// One processor of a walk: its binding and the instructions up to the next.
struct visit {
  uint32_t first;
  uint32_t end;
};

struct walk {
  std::vector<visit> visits;
  std::atomic<std::size_t> next{0};
  std::atomic<uint32_t> mix{0};
};

struct thread_start {
  walk* w;
  std::size_t first;
};

void run_visits(walk& w, std::size_t first) {
  uint32_t mix = 0;
  for (std::size_t v = first; v < w.visits.size(); v = w.next.fetch_add(1))
    for (uint32_t i = w.visits[v].first; i < w.visits[v].end; ++i)
      mix ^= execute(op_at(i));
  w.mix ^= mix;
}

void* run_thread(void* arg) {
  const thread_start& s = *static_cast<thread_start*>(arg);
  run_visits(*s.w, s.first);
  return nullptr;
}

// Starts a thread placed on `cpu`, or where the system puts it when that is
// refused.
bool start_on(pthread_t& thread, uint32_t cpu, thread_start& start) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, std::size_t{1} << 20);
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  bool started = pthread_attr_setaffinity_np(&attr, sizeof set, &set) == 0 &&
                 pthread_create(&thread, &attr, run_thread, &start) == 0;
  pthread_attr_destroy(&attr);
  if (!started) {
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, std::size_t{1} << 20);
    started = pthread_create(&thread, &attr, run_thread, &start) == 0;
    pthread_attr_destroy(&attr);
  }
  return started;
}

// The walk whose mark is at `mark`: its visits on threads. Returns the index
// after its last instruction.
uint32_t run_walk(uint32_t mark, uint32_t count, uint32_t& mix) {
  walk w;
  uint32_t i = mark + 1;
  for (uint32_t expected = 0; i < count;) {
    const op o = op_at(i);
    if (o.kind != 1 || o.b != expected) break;
    uint32_t end = i + 1;
    while (end < count && op_at(end).kind != 1 && op_at(end).kind != 4)
      ++end;
    w.visits.push_back({i, end});
    ++expected;
    i = end;
  }
  if (w.visits.empty()) return i;
  const std::size_t threads = std::min<std::size_t>(w.visits.size(), 64);
  w.next = threads;
  std::vector<pthread_t> pool(threads);
  std::vector<thread_start> starts(threads);
  std::size_t started = 0;
  while (started < threads) {
    starts[started] = {&w, started};
    if (!start_on(pool[started], op_at(w.visits[started].first).a, starts[started])) break;
    ++started;
  }
  for (std::size_t t = started; t < threads; ++t)
    run_visits(w, t);
  for (std::size_t t = 0; t < started; ++t)
    pthread_join(pool[t], nullptr);
  bind_to(op_at(w.visits.back().first).a);
  mix ^= w.mix;
  return i;
}

}  // namespace

int main(int argc, char** argv) {
  const bool parallel = argc > 1 && std::strcmp(argv[1], "--parallel") == 0;
  const std::size_t got = read_all(STDIN_FILENO, buffer, BUFFER_SIZE);
  if (got < 12) return 2;
  const uint32_t out_bytes = word(0);
  const uint32_t err_bytes = word(1);
  const uint32_t count = word(2);
  if (12 + std::size_t{count} * 12 > got) return 2;
  uint32_t mix = 0;
  for (uint32_t i = 0; i < count;) {
    const op o = op_at(i);
    if (o.kind == 4 && parallel) {
      i = run_walk(i, count, mix);
    } else {
      mix ^= execute(o);
      ++i;
    }
  }
  // The bytes themselves do not matter; the buffer past the trace is zeros.
  const std::size_t room = BUFFER_SIZE - got;
  write_all(STDOUT_FILENO, buffer + got, out_bytes < room ? out_bytes : room);
  write_all(STDERR_FILENO, buffer + got, err_bytes < room ? err_bytes : room);
  return mix == 0x5EED5EEDu ? 1 : 0;  // keeps the results alive
}
