/*
 * Runs commands as child processes and measures them. time_once appends one wall and one CPU
 * sample per finished run, and the statistics are computed from those samples on request. Peak
 * memory takes a detour: peak_memory_kib starts this same benchmark as a helper, whose
 * report_peak_memory runs the command and prints one number back through a pipe.
 */
#include "timing.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>

extern char** environ;

namespace wafertop::bench {
namespace {

double now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Takes a copy, so sorting leaves the caller's samples in run order. An even count averages the
// middle two: {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median_of(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double ms_of(const timeval& tv) {
  return static_cast<double>(tv.tv_sec) * 1e3 + static_cast<double>(tv.tv_usec) / 1e3;
}

}  // namespace

double timing::median() const {
  return median_of(wall_ms);
}

double timing::median_cpu() const {
  return median_of(cpu_ms);
}

double timing::mean() const {
  if (wall_ms.empty()) return 0;
  // The 0.0 keeps the sum in double; an int 0 would truncate at every step.
  return std::accumulate(wall_ms.begin(), wall_ms.end(), 0.0) / static_cast<double>(wall_ms.size());
}

double timing::minimum() const {
  return wall_ms.empty() ? 0 : *std::min_element(wall_ms.begin(), wall_ms.end());
}

bool time_once(const command& c, timing& t) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, c.stdin_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // argv needs writable strings, and its pointers stay valid only while storage is left unchanged.
  std::vector<std::string> storage = c.argv;
  std::vector<char*> argv;
  for (std::string& s : storage)
    argv.push_back(s.data());
  argv.push_back(nullptr);

  const double start = now_ms();
  pid_t pid = 0;
  // posix_spawn does not search PATH, so argv[0] must already be a path, such as find_program
  // returns.
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  t.wall_ms.push_back(now_ms() - start);
  t.cpu_ms.push_back(ms_of(usage.ru_utime) + ms_of(usage.ru_stime));
  // -1 stands for a run that did not exit by itself, such as one killed by a signal.
  t.last_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

long peak_memory_kib(const std::string& self, const command& c) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> storage{self, "--peak-memory-of", c.stdin_path};
  storage.insert(storage.end(), c.argv.begin(), c.argv.end());
  std::vector<char*> argv;
  for (std::string& s : storage)
    argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this write end still open, the read loop below would never see end of file.
  close(fds[1]);
  std::string text;
  char chunk[64];
  for (ssize_t n; rc == 0 && (n = read(fds[0], chunk, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<std::size_t>(n));
  close(fds[0]);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return text.empty() ? -1 : std::atol(text.c_str());
}

int report_peak_memory(int argc, char** argv) {
  if (argc < 4) return 2;
  // On Linux ru_maxrss can include the peak from before exec, so forking from this fresh helper
  // keeps the benchmark's own memory out of the figure.
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    const int in = open(argv[2], O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    dup2(in, STDIN_FILENO);
    // Standard output is the pipe here; the command's own text must not mix with the number.
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(argv[3], argv + 3);
    // _exit skips the exit handlers and stdio buffers copied from the parent.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return 1;
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

std::string find_program(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // For "/a:/bb" (size 6) start goes 0, 3, 7, and 7 ends the loop.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

}  // namespace wafertop::bench
