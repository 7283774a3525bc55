/*
 * Words the warnings about values out of range and keeps the names of the sources already reported
 * in one set for the whole process, which both overloads share.
 */
#include "machine/value_ranges.hpp"

#include <cctype>
#include <set>
#include <string>

#include "cli/diagnostics.hpp"
#include "cli/output.hpp"

namespace wafertop {
namespace {

std::set<std::string>& said() {
  static std::set<std::string> sources;
  return sources;
}

bool digit(char c) {
  // The cast matters: isdigit is undefined for a negative char other than EOF.
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string generic_cpu_path(std::string_view path) {
  std::string out;
  for (std::size_t i = 0; i < path.size();) {
    if (path.substr(i).starts_with("/cpu") && i + 4 < path.size() && digit(path[i + 4])) {
      std::size_t end = i + 4;
      while (end < path.size() && digit(path[end]))
        ++end;
      if (end == path.size() || path[end] == '/') {
        out += "/cpu*";
        i = end;
        continue;
      }
    }
    out += path[i++];
  }
  return out;
}

void warn_ignored_value(std::string_view source, std::string_view value, value_range range) {
  const std::string name = generic_cpu_path(source);
  // Keyed by the generic name, so a later value is dropped even if it differs or comes from
  // another processor's file.
  if (!said().insert(name).second) return;
  report_warning("Ignoring %s: %.*s (expected %llu to %llu)", name.c_str(),
                 static_cast<int>(value.size()), value.data(),
                 static_cast<unsigned long long>(range.min),
                 static_cast<unsigned long long>(range.max));
}

void warn_ignored_value(std::string_view source, uint64_t value, value_range range) {
  warn_ignored_value(source, format_text("%llu", static_cast<unsigned long long>(value)), range);
}

void forget_ignored_values() {
  said().clear();
}

}  // namespace wafertop
