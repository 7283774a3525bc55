/*
 * Composes the version line from the build's architecture macro and exchanges it for the x86-64
 * one wherever it fills a whole line.
 */
#include "support/build_line.hpp"

namespace wafertop::test {
namespace {

constexpr const char* X86_64_VERSION_LINE = "wafertop v0.99 (Linux x86_64 build)\n";

}  // namespace

std::string version_line() {
  return std::string("wafertop v0.99 (Linux ") + WAFERTOP_TARGET_ARCH + " build)\n";
}

std::string as_x86_64_build(std::string text) {
  const std::string ours = version_line();
  if (ours == X86_64_VERSION_LINE) return text;
  for (std::size_t at = 0; (at = text.find(ours, at)) != std::string::npos;) {
    // The searched text ends in a newline itself, so only the start of the match needs checking.
    if (at == 0 || text[at - 1] == '\n') {
      text.replace(at, ours.size(), X86_64_VERSION_LINE);
      at += std::char_traits<char>::length(X86_64_VERSION_LINE);
    } else {
      at += ours.size();
    }
  }
  return text;
}

}  // namespace wafertop::test
