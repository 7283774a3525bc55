#include <cpuid.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

// The floor of the benchmark: executes a recorded sequence of CPUID
// instructions and processor bindings, then writes as many bytes as the
// recorded run wrote, in one write per stream. Nothing else: no parsing, no
// formatting. The sequence comes on standard input (one read):
//   uint32 stdout bytes, uint32 stderr bytes, uint32 count,
//   count x (uint32 kind, uint32 a, uint32 b)   kind 0: CPUID leaf a subleaf b;
//                                               kind 1: bind to CPU a
//                                               kind 2: read CPU a's cpufreq
//                                               files (driver, maximum)
// (a measured clock, kind 3, is not repeated: the floor is of the report.)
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

}  // namespace

int main() {
  const std::size_t got = read_all(STDIN_FILENO, buffer, BUFFER_SIZE);
  if (got < 12) return 2;
  const uint32_t out_bytes = word(0);
  const uint32_t err_bytes = word(1);
  const uint32_t count = word(2);
  if (12 + std::size_t{count} * 12 > got) return 2;
  uint32_t mix = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t kind = word(3 + 3 * std::size_t{i});
    const uint32_t a = word(4 + 3 * std::size_t{i});
    const uint32_t b = word(5 + 3 * std::size_t{i});
    if (kind == 0) {
      uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
      __cpuid_count(a, b, eax, ebx, ecx, edx);
      mix ^= eax ^ ebx ^ ecx ^ edx;
    } else if (kind == 2) {
      mix ^= read_cpufreq_files(a);
    } else if (kind == 1) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(a, &set);
      sched_setaffinity(0, sizeof set, &set);
    }
  }
  // The bytes themselves do not matter; the buffer past the trace is zeros.
  const std::size_t room = BUFFER_SIZE - got;
  write_all(STDOUT_FILENO, buffer + got, out_bytes < room ? out_bytes : room);
  write_all(STDERR_FILENO, buffer + got, err_bytes < room ? err_bytes : room);
  return mix == 0x5EED5EEDu ? 1 : 0;  // keeps the results alive
}
