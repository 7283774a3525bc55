/*
 * Cuts program output and recorded dumps into pieces that tests can compare. lines_of() does the
 * splitting for both report_values() and dump_starting_at(). The functions keep no state between
 * calls, and the labels and logos come from the program's own tables.
 */
#include "support/text.hpp"

#include "platform/dump_text.hpp"
#include "platform/file_reading.hpp"
#include "report/lines.hpp"

#include <algorithm>
#include <sstream>

namespace wafertop::test {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::string without_escapes(const std::string& text) {
  std::string visible;
  visible.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips to the sequence's final byte, one of '@' to '~', which the loop's own ++i then passes:
    // "\x1b[1;31mA" leaves "A". A sequence that never ends swallows the rest of the text.
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && !(text[i] >= '@' && text[i] <= '~'))
        ++i;
      continue;
    }
    if (text[i] != '\r') visible += text[i];
  }
  return visible;
}

std::map<std::string, std::string> report_values(const std::string& report) {
  // The long labels of every line of the table.
  std::vector<std::string_view> labels;
  for (const report_line& row : report_lines())
    labels.push_back(row.long_label);
  std::map<std::string, std::string> values;
  for (const std::string& line : lines_of(report)) {
    std::size_t first = std::string::npos;
    std::string label;
    for (const std::string_view l : labels) {
      const std::size_t at = line.find(l);
      // The leftmost label wins, so text before it, such as a logo, is ignored. Since npos is
      // never below first, a label that isn't found changes nothing.
      if (at < first) {
        first = at;
        label = l;
      }
    }
    if (first == std::string::npos) continue;
    const std::size_t value = line.find_first_not_of(' ', first + label.size());
    // When two lines carry the same label, the later value replaces the earlier one.
    values[label] = value == std::string::npos ? "" : line.substr(value);
  }
  return values;
}

std::string dump_starting_at(const std::string& dump, std::size_t first) {
  std::string head;
  std::vector<std::string> blocks;  // each without its "CPU <n>:" line
  for (const std::string& line : lines_of(dump)) {
    if (line.rfind("CPU ", 0) == 0) {
      blocks.emplace_back();
    } else {
      (blocks.empty() ? head : blocks.back()) += line + "\n";
    }
  }
  // Only the chosen block moves: with four blocks and first 2 the order becomes 2, 0, 1, 3. An
  // index past the end leaves the order alone.
  if (first < blocks.size())
    std::rotate(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(first),
                blocks.begin() + static_cast<std::ptrdiff_t>(first) + 1);
  std::string out = head;
  for (std::size_t i = 0; i < blocks.size(); ++i)
    out += "CPU " + std::to_string(i) + ":\n" + blocks[i];
  return out;
}

std::string read_file(const std::string& path) {
  std::string error;
  // The error text is dropped, so an unreadable file and an empty one look alike to the caller.
  return read_whole_file(path, MAX_DUMP_BYTES, error).value_or("");
}

// The art of a catalogue entry, row by row, as the legacy style prints it.
std::vector<std::string> legacy_logo_rows(logo_id id) {
  const logo_record& logo = catalogue_logo(id);
  std::string visible;
  for (std::size_t p = 0; p < logo.art.size(); ++p) {
    // A markup is '$' and the two characters after it; p += 2 and the loop's ++p pass all three.
    if (logo.art[p] == '$') {
      p += 2;
      continue;
    }
    visible += logo.art[p];
  }
  std::vector<std::string> rows;
  // The art has its rows end to end, so they are cut by width once the markups are gone. The width
  // must be above zero or `at` would never advance.
  for (std::size_t at = 0; at < visible.size(); at += static_cast<std::size_t>(logo.width))
    rows.push_back(visible.substr(at, static_cast<std::size_t>(logo.width)));
  return rows;
}

}  // namespace wafertop::test
