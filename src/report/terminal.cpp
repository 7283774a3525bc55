/*
 * Asks the platform for the terminal's size and, when there is none, warns and answers with a
 * fixed large one.
 */
#include "report/terminal.hpp"

#include "cli/diagnostics.hpp"

namespace wafertop {
namespace {

#ifdef _WIN32
constexpr const char* SIZE_FAILURE = "get_terminal_size: GetConsoleScreenBufferInfo failed";
#else
constexpr const char* SIZE_FAILURE = "get_terminal_size: ioctl TIOCGWINSZ failed";
#endif

// Serves as both width and height.
constexpr int32_t UNKNOWN_TERMINAL_SIDE = 1024;

}  // namespace

terminal_size get_terminal_size() {
  if (std::optional<terminal_size> size = current_platform().get_terminal_size()) return *size;
  report_warning("%s", SIZE_FAILURE);
  return terminal_size{UNKNOWN_TERMINAL_SIDE, UNKNOWN_TERMINAL_SIDE};
}

}  // namespace wafertop
