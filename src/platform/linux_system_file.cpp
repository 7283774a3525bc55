#include "platform/linux_system_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace wafertop {
namespace {

// A sysfs file gives at most a page per read; procfs files may take more.
constexpr std::size_t FIRST_READ = 4096;
constexpr std::size_t LARGEST_READ = 256 * 1024;

std::string path_under(std::string_view root, std::string_view path) {
  while (!root.empty() && root.back() == '/')
    root.remove_suffix(1);
  std::string full(root);
  full.append(path);
  return full;
}

class open_file {
 public:
  explicit open_file(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {}
  ~open_file() {
    if (fd_ >= 0) ::close(fd_);
  }
  open_file(const open_file&) = delete;
  open_file& operator=(const open_file&) = delete;

  bool valid() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> read_system_file_under(std::string_view root, std::string_view path,
                                                  std::size_t max_bytes) {
  if (!path.starts_with('/')) return std::nullopt;
  const open_file file(path_under(root, path));
  if (!file.valid()) return std::nullopt;
  // Reads up to one byte past the bound, so that a larger file is told apart
  // from one of exactly max_bytes. A directory fails its first read (EISDIR).
  std::string bytes;
  std::size_t want = FIRST_READ;
  for (;;) {
    const std::size_t at = bytes.size();
    const std::size_t left = max_bytes - std::min(max_bytes, at);
    bytes.resize(at + (left < want ? left + 1 : want));
    const ssize_t n = ::read(file.fd(), bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) {
      bytes.resize(at);
      continue;
    }
    if (n < 0) return std::nullopt;
    bytes.resize(at + static_cast<std::size_t>(n));
    if (n == 0) break;
    if (bytes.size() > max_bytes) return std::nullopt;
    want = std::min(want * 2, LARGEST_READ);
  }
  return bytes;
}

}  // namespace wafertop
