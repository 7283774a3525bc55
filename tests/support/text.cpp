#include "support/text.hpp"

#include "platform/dump_reader.hpp"
#include "platform/file_reading.hpp"

#include <sstream>

namespace wafertop::test {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::string read_file(const std::string& path) {
  std::string error;
  return read_whole_file(path, MAX_DUMP_BYTES, error).value_or("");
}

}  // namespace wafertop::test
