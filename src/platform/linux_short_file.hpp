#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// Short kernel files (sysfs), each read with one open and one read.
namespace wafertop {

// The bytes of the file at `path`, read into `text`; nothing when it cannot be
// read, is empty or fills the buffer.
inline std::optional<std::string_view> read_short_file(const char* path, std::span<char> text) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const ssize_t n = ::read(fd, text.data(), text.size());
  ::close(fd);
  if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) return std::nullopt;
  return std::string_view(text.data(), static_cast<std::size_t>(n));
}

}  // namespace wafertop
