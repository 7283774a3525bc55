#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "support/emulator.hpp"
#include "support/text.hpp"

// The real program on this machine's processor, in a pseudo-terminal of a given
// size, as a user at a terminal runs it.
namespace wafertop {
namespace {

using test::lines_of;

struct terminal_run {
  bool opened = false;  // a pseudo-terminal could be had
  std::string out;      // everything the terminal received
  int status = -1;
};

terminal_run run_in_terminal(unsigned short columns, unsigned short rows) {
  terminal_run run;
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return run;
  run.opened = true;
  if (pid == 0) {
    // Only standard output goes to the terminal: the diagnostics are not the
    // report's to fit.
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDERR_FILENO);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("NO_COLOR");
    execl(WAFERTOP_BIN, WAFERTOP_BIN, static_cast<char*>(nullptr));
    _exit(127);
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      run.out.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // EIO once the program has closed its side
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The lines as the terminal shows them: escape sequences and carriage returns
// removed.
std::vector<std::string> visible_lines(const std::string& out) {
  return test::lines_of(test::without_escapes(out));
}

struct layout {
  std::size_t name_column = 0;  // where the labels start: the logo's width
  std::size_t widest_text = 0;  // the widest label-gap-value text after the logo
  bool long_labels = false;
  bool short_labels = false;
};

layout layout_of(const std::vector<std::string>& lines) {
  layout l;
  for (const std::string& line : lines) {
    const std::size_t name = line.find("Name:");
    if (name != std::string::npos && line.rfind("- CPUID dump", 0) != 0) l.name_column = name;
  }
  for (const std::string& line : lines) {
    if (line.rfind("- CPUID dump", 0) == 0 || line.size() <= l.name_column) continue;
    l.widest_text = std::max(l.widest_text, line.size() - l.name_column);
    if (line.compare(l.name_column, 18, "Microarchitecture:") == 0) l.long_labels = true;
    if (line.compare(l.name_column, 6, "uArch:") == 0) l.short_labels = true;
  }
  return l;
}

bool is_supported_vendor() {
  const cpuid_regs r = make_host_platform()->cpuid(0, 0);
  // CPUID.0: EBX, EDX, ECX hold the vendor string.
  return (r.ebx == 0x756E6547 && r.edx == 0x49656E69 && r.ecx == 0x6C65746E) ||  // GenuineIntel
         (r.ebx == 0x68747541 && r.edx == 0x69746E65 && r.ecx == 0x444D4163);    // AuthenticAMD
}

TEST(RealTerminal, FancyReportFittedToTheTerminal) {
  WAFERTOP_SKIP_UNDER_EMULATOR("a pseudo-terminal and the processor");
  if (!is_supported_vendor()) GTEST_SKIP() << "this processor's vendor has no report";
  const terminal_run wide = run_in_terminal(200, 50);
  if (!wide.opened) GTEST_SKIP() << "no pseudo-terminal on this machine";
  ASSERT_EQ(wide.status, 0) << wide.out;
  // Fancy: the long logo drawn in background-coloured cells.
  EXPECT_NE(wide.out.find(";1m \x1b[m"), std::string::npos) << wide.out;
  const layout w = layout_of(visible_lines(wide.out));
  // The long logos are 62 (AMD, older Intel) or 57 (newer Intel) columns wide.
  EXPECT_TRUE(w.name_column == 62 || w.name_column == 57) << w.name_column;
  EXPECT_TRUE(w.long_labels);
  const std::size_t text = w.widest_text;

  for (const auto& [columns, rows] : {std::pair{80, 24}, std::pair{60, 24}, std::pair{200, 50}}) {
    const terminal_run run =
        run_in_terminal(static_cast<unsigned short>(columns), static_cast<unsigned short>(rows));
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = visible_lines(run.out);
    for (const std::string& line : lines)
      EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << columns << ": " << line;
    const layout l = layout_of(lines);
    const auto width = static_cast<std::size_t>(columns);
    // The long logo only when it fits beside the whole text, the long labels
    // while the text fits beside the logo shown.
    EXPECT_EQ(l.name_column == w.name_column, w.name_column + text <= width) << columns;
    EXPECT_EQ(l.long_labels, l.name_column + text <= width) << columns;
    EXPECT_EQ(l.short_labels, !l.long_labels) << columns;
  }
}

}  // namespace
}  // namespace wafertop
