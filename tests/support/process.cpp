/*
 * Runs programs as child processes with chosen standard streams, environment and processor, and
 * collects their output and the way they ended. Every runner goes through spawn, which adds the
 * emulator where needed, forks, prepares the child and executes the program, while the parent
 * drains both pipes and then waits. The remaining functions locate dumps and test data.
 */
#include "support/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "support/emulator.hpp"

namespace wafertop::test {
namespace {

// Reads both pipes to their end; standard output's read end is closed early
// after `out_limit` bytes when one is given.
void drain(int out_fd, int err_fd, std::optional<std::size_t> out_limit, std::string& out,
           std::string& err) {
  // Both pipes are polled together, since reading one to its end first could block forever once
  // the child fills the other.
  std::array<pollfd, 2> fds{{{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&out, &err};
  int open_fds = 2;
  char buf[65536];
  while (open_fds > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) break;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      std::size_t want = sizeof buf;
      // With a limit of 100 and 60 bytes held, at most 40 are read, so the output never exceeds
      // the limit and the subtraction cannot wrap.
      if (i == 0 && out_limit) want = std::min(want, *out_limit - out.size());
      const ssize_t n = want > 0 ? read(fds[i].fd, buf, want) : 0;
      if (n > 0) sinks[i]->append(buf, static_cast<std::size_t>(n));
      if (n <= 0 || (i == 0 && out_limit && out.size() >= *out_limit)) {
        // Closing the read end is what makes the child's later writes meet a broken pipe. The -1
        // makes poll skip the entry.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
}

// In the child: points descriptor fd at the target (the pipe's write end is
// already there).
void redirect(int fd, stream_target target) {
  int pipe_fds[2];
  switch (target) {
    case stream_target::pipe:
      return;
    case stream_target::full:
      // Writes to /dev/full fail with ENOSPC.
      pipe_fds[1] = open("/dev/full", O_WRONLY);
      dup2(pipe_fds[1], fd);
      close(pipe_fds[1]);
      return;
    case stream_target::closed:
      close(fd);
      return;
    case stream_target::broken_pipe:
      if (pipe(pipe_fds) != 0) _exit(126);
      close(pipe_fds[0]);
      dup2(pipe_fds[1], fd);
      close(pipe_fds[1]);
      return;
  }
}

// The built programs run behind the emulator where there is one.
std::vector<std::string> command_line(const std::vector<std::string>& argv) {
  // Only these two exact paths get the prefix, so a command that already starts with the emulator
  // is not wrapped twice.
  const bool built = !argv.empty() && (argv[0] == WAFERTOP_BIN || argv[0] == WAFERTOP_REPLAY_BIN);
  if (!built || !under_emulator()) return argv;
  std::vector<std::string> command = emulator_command();
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

process_result spawn(const std::vector<std::string>& program_argv,
                     const std::vector<std::string>& env, const std::vector<std::string>& unset,
                     const spawn_options& options) {
  const std::vector<std::string> argv = command_line(program_argv);
  process_result result;
  int out_pipe[2];
  int err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, STDIN_FILENO);
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    // If the child kept its copy of the read end, a reader leaving would never break the pipe.
    // Descriptors 0 to 2 are spared because they are the standard streams by now.
    for (int fd : {devnull, out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      if (fd > STDERR_FILENO) close(fd);
    redirect(STDOUT_FILENO, options.out);
    redirect(STDERR_FILENO, options.err);
    // An ignored or default disposition survives execv, so the program starts with this one
    // whatever the test process uses.
    signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    if (options.only_cpu) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(static_cast<std::size_t>(*options.only_cpu), &set);
      if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(125);
    }
    // Removal comes first, so a name given in both lists ends up set.
    for (const auto& name : unset)
      unsetenv(name.c_str());
    for (const auto& entry : env) {
      const auto eq = entry.find('=');
      // Splits at the first equals sign: A=b=c sets A to b=c, and a bare A sets it to an empty
      // text.
      setenv(entry.substr(0, eq).c_str(), eq == std::string::npos ? "" : entry.c_str() + eq + 1, 1);
    }
    std::vector<char*> args;
    for (const auto& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. Setup failures have their own statuses: 125 for the processor
    // binding, 126 for the broken pipe.
    _exit(127);
  }
  // While the parent held these write ends, drain would never see the end of the output.
  close(out_pipe[1]);
  close(err_pipe[1]);
  // Drained before waiting, because a child with more output than a pipe holds would block and
  // never exit.
  drain(out_pipe[0], err_pipe[0], options.close_out_after, result.out, result.err);
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit with 1 gives status 1 and signal 0; an end by a signal gives status -1 and that
  // signal's number.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

}  // namespace

process_result run_process(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env,
                           const std::vector<std::string>& unset) {
  return spawn(argv, env, unset, {});
}

process_result spawn_process(const std::vector<std::string>& argv, const spawn_options& options) {
  return spawn(argv, {}, {}, options);
}

process_result replay(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> argv{WAFERTOP_REPLAY_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  // Keeps the caller's own settings of these two away from the program; env can still set them.
  return run_process(argv, env, {"POSIXLY_CORRECT", "NO_COLOR"});
}

std::string fixture(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(WAFERTOP_FIXTURES_DIR) / name;
  // An empty text tells the caller that the fixture is absent, whereas test_data returns its path
  // unchecked.
  return std::filesystem::exists(path) ? path.string() : std::string();
}

std::string aarch64_fixture(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(WAFERTOP_AARCH64_FIXTURES_DIR) / name;
  return std::filesystem::exists(path) ? path.string() : std::string();
}

std::string riscv64_fixture(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(WAFERTOP_RISCV64_FIXTURES_DIR) / name;
  return std::filesystem::exists(path) ? path.string() : std::string();
}

std::string test_data(const std::string& name) {
  return (std::filesystem::path(WAFERTOP_TEST_DATA_DIR) / name).string();
}

std::string dump_named(const std::string& name) {
  return name.starts_with("data:") ? test_data(name.substr(5)) : fixture(name);
}

std::vector<std::filesystem::path> dumps_in(const std::string& folder) {
  std::vector<std::filesystem::path> found;
  // With the error code, a folder that cannot be opened yields an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".dump") found.push_back(entry.path());
  // Directory order is unspecified; sorting makes runs repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace wafertop::test
