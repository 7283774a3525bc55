#include "platform/replay.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

namespace wafertop {
namespace {

constexpr int32_t MAX_COLUMNS = 1 << 20;

// A whole decimal number in [lo, hi].
bool parse_number(std::string_view text, int32_t lo, int32_t hi, int32_t& value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && value >= lo && value <= hi;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<replay_invocation> parse_replay_args(int argc, char** argv, std::string& error) {
  replay_invocation inv;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!starts_with(arg, "--")) break;
    int32_t n = 0;
    if (arg == "--vt") {
      inv.options.escape_processing = true;
    } else if (starts_with(arg, "--columns=")) {
      if (!parse_number(arg.substr(10), 1, MAX_COLUMNS, n)) {
        error = "invalid --columns value '" + std::string(arg.substr(10)) + "'";
        return std::nullopt;
      }
      inv.options.terminal = terminal_size{n, 24};
    } else if (starts_with(arg, "--refuse-bind=")) {
      if (!parse_number(arg.substr(14), 0, std::numeric_limits<int32_t>::max(), n)) {
        error = "invalid --refuse-bind value '" + std::string(arg.substr(14)) + "'";
        return std::nullopt;
      }
      inv.options.refused_bindings.insert(n);
    } else if (starts_with(arg, "--online=")) {
      if (!parse_number(arg.substr(9), 1, std::numeric_limits<int32_t>::max(), n)) {
        error = "invalid --online value '" + std::string(arg.substr(9)) + "'";
        return std::nullopt;
      }
      inv.options.online_processors = n;
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  if (i >= argc) {
    error =
        "usage: wafertop-replay [--columns=N] [--vt] [--refuse-bind=K] [--online=N] DUMP "
        "[OPTION]...";
    return std::nullopt;
  }
  inv.dump_path = argv[i];
  inv.first_program_arg = i + 1;
  return inv;
}

std::unique_ptr<table_platform> load_replay_platform(const replay_invocation& inv,
                                                     std::string& error) {
  std::ifstream file(inv.dump_path, std::ios::binary);
  if (!file) {
    error = "cannot read '" + inv.dump_path + "': " + std::strerror(errno);
    return nullptr;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) {
    error = "cannot read '" + inv.dump_path + "'";
    return nullptr;
  }
  std::string reason;
  auto tables = parse_dump(text.str(), reason);
  if (!tables) {
    error = inv.dump_path + ": " + reason;
    return nullptr;
  }
  return std::make_unique<table_platform>(std::move(*tables), inv.options);
}

}  // namespace wafertop
