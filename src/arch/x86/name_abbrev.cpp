#include "arch/x86/name_abbrev.hpp"

#include "cli/diagnostics.hpp"
#include "machine/name_text.hpp"

namespace wafertop {

namespace {

// The three texts every short name loses, in this order.
std::string& remove_filler_words(std::string& name) {
  remove_all_occurrences(name, " CPU");
  remove_all_occurrences(name, " Dual");
  return remove_all_occurrences(name, " 0");
}

// Brand strings without a frequency ("12th Gen Intel(R) Core(TM) i9-12900K",
// "Intel(R) N100", every Core since the 12th generation): "Intel" and what
// follows the mark, without the trademark signs, runs of spaces and trailing
// spaces.
std::string shorten_without_frequency(std::string_view after_mark) {
  std::string rest(after_mark);
  remove_all_occurrences(rest, "(R)");
  remove_all_occurrences(rest, "(TM)");
  std::string shortened = "Intel";
  for (const char c : rest)
    if (c != ' ' || shortened.back() != ' ') shortened += c;
  while (shortened.back() == ' ')
    shortened.pop_back();
  return remove_filler_words(shortened);
}

}  // namespace

bool abbreviate_intel_name(std::string& name) {
  constexpr std::string_view MARK = "Intel(R)";
  const std::size_t mark = name.find(MARK);
  if (mark == std::string::npos) return false;
  const std::size_t model = mark + MARK.size();
  if (name.find('@') == std::string::npos && name.find("GHz") == std::string::npos) {
    name = shorten_without_frequency(std::string_view(name).substr(model));
    return true;
  }
  const std::size_t open = name.find('(', model);
  if (open == std::string::npos) return false;
  const std::size_t close = name.find(')', open);
  if (close == std::string::npos) return false;
  std::size_t rest = close + 1;
  while (rest < name.size() && name[rest] == ' ')
    ++rest;
  const std::size_t at = name.find('@', rest);
  if (at == std::string::npos) return false;

  // "Intel", the family word, one space, then the rest up to the "@" without
  // the character before it (normally a space). When nothing stands between
  // the family's ")" and the "@", no rest is copied.
  std::string shortened = "Intel";
  shortened.append(name, model, open - model);
  shortened += ' ';
  if (at > rest) shortened.append(name, rest, at - rest - 1);
  remove_filler_words(shortened);
  name = std::move(shortened);
  return true;
}

std::optional<std::string> short_cpu_name(cpu_vendor vendor, const std::string& name) {
  if (vendor != VENDOR_INTEL) return name;
  std::string shortened = name;
  if (!abbreviate_intel_name(shortened)) return std::nullopt;
  return shortened;
}

std::string get_abbreviated_cpu_name(cpu_vendor vendor, const std::string& name) {
  std::optional<std::string> shortened = short_cpu_name(vendor, name);
  if (shortened) return std::move(*shortened);
  report_warning("Failed to abbreviate CPU name");
  return name;
}

std::string get_str_cpu_name(cpu_vendor vendor, const std::string& name, bool full_name) {
  if (full_name) return name;
  return get_abbreviated_cpu_name(vendor, name);
}

}  // namespace wafertop
