#include "support/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>

namespace wafertop::test {
namespace {

void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  std::array<pollfd, 2> fds{{{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&out, &err};
  int open_fds = 2;
  char buf[65536];
  while (open_fds > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) break;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
}

}  // namespace

process_result run_process(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env,
                           const std::vector<std::string>& unset) {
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
    close(out_pipe[0]);
    close(err_pipe[0]);
    for (const auto& name : unset)
      unsetenv(name.c_str());
    for (const auto& entry : env) {
      const auto eq = entry.find('=');
      setenv(entry.substr(0, eq).c_str(), eq == std::string::npos ? "" : entry.c_str() + eq + 1, 1);
    }
    std::vector<char*> args;
    for (const auto& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  drain(out_pipe[0], err_pipe[0], result.out, result.err);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

process_result replay(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> argv{WAFERTOP_REPLAY_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv, env, {"POSIXLY_CORRECT", "NO_COLOR"});
}

std::string fixture(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(WAFERTOP_FIXTURES_DIR) / name;
  return std::filesystem::exists(path) ? path.string() : std::string();
}

std::string test_data(const std::string& name) {
  return (std::filesystem::path(WAFERTOP_TEST_DATA_DIR) / name).string();
}

}  // namespace wafertop::test
