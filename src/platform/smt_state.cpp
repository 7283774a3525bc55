/*
 * Compares the text of two kernel files with known words after dropping at most one trailing
 * newline: "0\n" matches "0", while "0\n\n" or "0 " does not.
 */
#include "platform/smt_state.hpp"

namespace wafertop {
namespace {

// The text of a one-word kernel file without its newline.
std::string_view word_of(std::string_view contents) {
  if (!contents.empty() && contents.back() == '\n') contents.remove_suffix(1);
  return contents;
}

}  // namespace

bool smt_active_file_says_off(std::string_view contents) {
  return word_of(contents) == "0";
}

bool smt_control_file_says_absent(std::string_view contents) {
  const std::string_view word = word_of(contents);
  return word == "notsupported" || word == "notimplemented";
}

bool smt_files_say_switched_off(std::optional<std::string_view> active,
                                std::optional<std::string_view> control) {
  if (!active || !smt_active_file_says_off(*active)) return false;
  // An unreadable control file leaves the "0" standing; only an explicit word of absence overrides
  // it.
  return !control || !smt_control_file_says_absent(*control);
}

}  // namespace wafertop
