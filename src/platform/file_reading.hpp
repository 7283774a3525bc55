#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Reading files, in pieces or whole, with a bound on their size.
namespace wafertop {

// Hands the bytes of the file at `path` ("-": standard input) to `take` in
// pieces, in order, up to its end. False, with `error` a one-line reason, when
// the file cannot be opened or read, is a directory, holds more than `max_bytes`
// bytes, or `take` returned false (`error` is then left to `take`).
bool read_file_pieces(const std::string& path, std::size_t max_bytes,
                      const std::function<bool(std::string_view)>& take, std::string& error);

// The whole file as bytes, or nothing with `error` set.
std::optional<std::string> read_whole_file(const std::string& path, std::size_t max_bytes,
                                           std::string& error);

}  // namespace wafertop
