/*
 * Reads a file or standard input in pieces of at most 64 KiB, under a limit on the total.
 * read_file_pieces opens, counts and words the errors; read_whole_file runs it with a callback
 * that appends each piece to a string.
 */
#include "platform/file_reading.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace wafertop {
namespace {

constexpr std::size_t PIECE = 64 * 1024;

std::string shown_name(const std::string& path) {
  return path == "-" ? "standard input" : "'" + path + "'";
}

std::string too_large(const std::string& name, std::size_t max_bytes) {
  return "cannot read " + name + ": larger than " + std::to_string(max_bytes) + " bytes";
}

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using owned_file = std::unique_ptr<std::FILE, file_closer>;

}  // namespace

bool read_file_pieces(const std::string& path, std::size_t max_bytes,
                      const std::function<bool(std::string_view)>& take, std::string& error) {
  const std::string name = shown_name(path);
  std::error_code ec;
  // On Linux fopen can open a directory for reading and only the read fails, so it is refused
  // beforehand.
  if (path != "-" && std::filesystem::is_directory(path, ec)) {
    error = "cannot read " + name + ": is a directory";
    return false;
  }
  // A regular file says its size: one that is too large is refused unread.
  if (path != "-" && std::filesystem::is_regular_file(path, ec) &&
      std::filesystem::file_size(path, ec) > max_bytes && !ec) {
    error = too_large(name, max_bytes);
    return false;
  }
  // Owns only what is opened here; standard input stays outside, so it is not closed on return.
  owned_file opened(path == "-" ? nullptr : std::fopen(path.c_str(), "rb"));
  std::FILE* file = path == "-" ? stdin : opened.get();
  if (file == nullptr) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  std::vector<char> piece(PIECE);
  std::size_t total = 0;
  for (;;) {
    const std::size_t n = std::fread(piece.data(), 1, piece.size(), file);
    // fread gives 0 both at the end and on an error; ferror after the loop tells them apart.
    if (n == 0) break;
    total += n;
    // Standard input was not sized beforehand and a file can grow while it is read, so arriving
    // bytes are counted too. Exactly max_bytes passes; the piece that crosses the limit is not
    // handed on.
    if (total > max_bytes) {
      error = too_large(name, max_bytes);
      return false;
    }
    if (!take(std::string_view(piece.data(), n))) return false;
  }
  if (std::ferror(file) != 0) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::optional<std::string> read_whole_file(const std::string& path, std::size_t max_bytes,
                                           std::string& error) {
  std::string bytes;
  const bool read = read_file_pieces(
      path, max_bytes,
      [&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
      },
      error);
  if (!read) return std::nullopt;
  return bytes;
}

}  // namespace wafertop
