#include "cli/scanner.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "cli/output.hpp"

#if defined(_WIN32)
#include <stdlib.h>  // __argv
#endif

namespace wafertop {

int32_t optind = 1;
char* optarg = nullptr;
int32_t optopt = '?';
int32_t opterr = 1;

namespace {

char empty_text[1] = {'\0'};

// Position inside the current element; non-empty while a cluster of short
// options is half consumed.
char* cluster_pos = empty_text;
// Set when a call finds optind at 0: everything below starts over.
int32_t rescan_pending = 0;
// The run of non-options carried along for permutation: its first index, and
// the index of the first option seen after it (-1 while not known).
int32_t skipped_start = -1;
int32_t skipped_end = -1;
// Whether POSIXLY_CORRECT exists: -1 not looked up yet, 0 no, 1 yes.
int32_t posix_mode = -1;

// What one call works on; `optstring` is without its '+' or '-' prefix.
struct scan_call {
  int32_t argc;
  char** argv;
  const char* optstring;
  const option* longopts;
  int32_t* longindex;
  bool colon_mode;  // a leading ':' silences messages and reports ':' for a missing value
};

// The program path as the C runtime holds it, else the scanned vector's own.
const char* program_path(const scan_call& call) {
#if defined(__GLIBC__)
  if (program_invocation_name != nullptr) return program_invocation_name;
#elif defined(_WIN32)
  if (__argv != nullptr && __argv[0] != nullptr) return __argv[0];
#endif
  return call.argc > 0 && call.argv[0] != nullptr ? call.argv[0] : "";
}

void scanner_warning(const scan_call& call, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));
void scanner_warning(const scan_call& call, const char* fmt, ...) {
  if (opterr == 0 || call.colon_mode) return;
  std::string line = format_text("%s: ", program_path(call));
  va_list args;
  va_start(args, fmt);
  line += vformat_text(fmt, args);
  va_end(args);
  line += '\n';
  err_write(line);
}

int32_t missing_value_result(const scan_call& call) {
  return call.colon_mode ? ':' : '?';
}

int32_t as_int(std::size_t n) {
  return n > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(n);
}

int32_t char_code(char c) {
  return static_cast<unsigned char>(c);
}

// Moves the skipped non-options behind the options that followed them, up to
// optind, and leaves optind on the first of them.
void settle_skipped() {
  if (skipped_end != -1) {
    optind -= skipped_end - skipped_start;
  } else if (skipped_start != -1) {
    optind = skipped_start;
  }
  skipped_start = -1;
  skipped_end = -1;
}

void rotate_skipped(char** argv) {
  if (skipped_end != -1) rotate_args(skipped_start, skipped_end, optind, argv);
  settle_skipped();
}

bool is_non_option(const scan_call& call, const char* element) {
  if (element[0] != '-') return true;
  return element[1] == '\0' && std::strchr(call.optstring, '-') == nullptr;
}

// Steps to the next element that holds options, carrying non-options along.
// Returns a result when the call ends here, nothing when cluster_pos is ready.
std::optional<int32_t> take_up_argument(const scan_call& call, int32_t flags) {
  rescan_pending = 0;
  for (;;) {
    if (optind >= call.argc) {
      cluster_pos = empty_text;
      rotate_skipped(call.argv);
      return -1;
    }
    char* element = call.argv[optind];
    if (!is_non_option(call, element)) {
      cluster_pos = element;
      break;
    }
    cluster_pos = empty_text;
    if ((flags & SCAN_ALL_ARGS) != 0) {
      optarg = element;
      ++optind;
      return 1;
    }
    if ((flags & SCAN_PERMUTE) == 0) return -1;
    if (skipped_start == -1) {
      skipped_start = optind;
    } else if (skipped_end != -1) {
      // Options were seen since the run began: move the run behind them.
      rotate_args(skipped_start, skipped_end, optind, call.argv);
      skipped_start = optind - (skipped_end - skipped_start);
      skipped_end = -1;
    }
    ++optind;
  }
  if (skipped_start != -1 && skipped_end == -1) skipped_end = optind;
  if (cluster_pos[1] != '\0') ++cluster_pos;
  if (std::strcmp(call.argv[optind], "--") == 0) {
    // The rest are non-options, left unscanned.
    ++optind;
    cluster_pos = empty_text;
    rotate_skipped(call.argv);
    return -1;
  }
  return std::nullopt;
}

// Entry `b` would act as entry `a` does.
bool same_action(const option& a, const option& b) {
  return a.has_arg == b.has_arg && a.flag == b.flag && a.val == b.val;
}

// The text at cluster_pos is a long option without its dashes, maybe "name=value".
int32_t match_long_option(const scan_call& call) {
  ++optind;
  const char* text = cluster_pos;
  const char* equals = std::strchr(text, '=');
  const std::size_t n =
      equals != nullptr ? static_cast<std::size_t>(equals - text) : std::strlen(text);
  const int32_t name_width = as_int(n);

  int32_t match = -1;
  bool ambiguous = false;
  for (int32_t i = 0; call.longopts[i].name != nullptr; ++i) {
    const option& entry = call.longopts[i];
    if (std::strncmp(entry.name, text, n) != 0) continue;
    if (std::strlen(entry.name) == n) {  // exact: wins over any abbreviation
      match = i;
      ambiguous = false;
      break;
    }
    if (match == -1) {
      match = i;
    } else if (!same_action(call.longopts[match], entry)) {
      ambiguous = true;
    }
  }
  if (ambiguous) {
    scanner_warning(call, "ambiguous option -- %.*s", name_width, text);
    optopt = 0;
    return '?';
  }
  if (match == -1) {
    scanner_warning(call, "unknown option -- %s", text);
    optopt = 0;
    return '?';
  }

  const option& found = call.longopts[match];
  const int32_t found_code = found.flag == nullptr ? found.val : 0;
  if (found.has_arg == no_argument && equals != nullptr) {
    scanner_warning(call, "option doesn't take an argument -- %.*s", name_width, text);
    optopt = found_code;
    return missing_value_result(call);
  }
  if (found.has_arg == required_argument || found.has_arg == optional_argument) {
    if (equals != nullptr) {
      optarg = cluster_pos + n + 1;
    } else if (found.has_arg == required_argument) {
      // The next element; past the end of the vector there is none.
      if (optind < call.argc) optarg = call.argv[optind];
      ++optind;
    }
  }
  if (found.has_arg == required_argument && optarg == nullptr) {
    scanner_warning(call, "option requires an argument -- %s", text);  // text has no '='

    optopt = found_code;
    --optind;
    return missing_value_result(call);
  }
  if (call.longindex != nullptr) *call.longindex = match;
  if (found.flag != nullptr) {
    *found.flag = found.val;
    return 0;
  }
  return found.val;
}

int32_t missing_short_value(const scan_call& call, char c) {
  cluster_pos = empty_text;
  scanner_warning(call, "option requires an argument -- %c", c);
  optopt = char_code(c);
  return missing_value_result(call);
}

// "-W foo" or "-Wfoo" stands for "--foo" when the option string has "W;".
int32_t scan_w_long_option(const scan_call& call, char c) {
  if (*cluster_pos == '\0') {
    ++optind;
    if (optind >= call.argc) return missing_short_value(call, c);
    cluster_pos = call.argv[optind];
  }
  const int32_t result = match_long_option(call);
  cluster_pos = empty_text;
  return result;
}

int32_t scan_short_option(const scan_call& call) {
  const char c = *cluster_pos++;
  const bool last_in_element = *cluster_pos == '\0';
  const char* in_optstring = c == ':' ? nullptr : std::strchr(call.optstring, c);
  if (in_optstring == nullptr || (c == '-' && !last_in_element)) {
    if (c == '-' && last_in_element) return -1;
    if (last_in_element) ++optind;
    scanner_warning(call, "unknown option -- %c", c);
    optopt = char_code(c);
    return '?';
  }
  if (call.longopts != nullptr && c == 'W' && in_optstring[1] == ';')
    return scan_w_long_option(call, c);
  if (in_optstring[1] != ':') {
    if (last_in_element) ++optind;
    return char_code(c);
  }
  optarg = nullptr;
  if (!last_in_element) {
    optarg = cluster_pos;
  } else if (in_optstring[2] != ':') {
    ++optind;
    if (optind >= call.argc) return missing_short_value(call, c);
    optarg = call.argv[optind];
  }
  cluster_pos = empty_text;
  ++optind;
  return char_code(c);
}

}  // namespace

int32_t getopt_long(int32_t argc, char** argv, const char* optstring, const option* longopts,
                    int32_t* longindex) {
  return scan_options(argc, argv, optstring, longopts, longindex, SCAN_PERMUTE);
}

int32_t scan_options(int32_t argc, char** argv, const char* optstring, const option* longopts,
                     int32_t* longindex, int32_t flags) {
  if (optstring == nullptr) return -1;
  if (optind == 0) {
    optind = 1;
    rescan_pending = 1;
  }
  if (posix_mode == -1 || rescan_pending != 0)
    posix_mode = std::getenv("POSIXLY_CORRECT") != nullptr ? 1 : 0;
  if (optstring[0] == '-') {
    flags |= SCAN_ALL_ARGS;
  } else if (posix_mode == 1 || optstring[0] == '+') {
    flags &= ~SCAN_PERMUTE;
  }
  if (optstring[0] == '+' || optstring[0] == '-') ++optstring;
  const scan_call call{argc, argv, optstring, longopts, longindex, optstring[0] == ':'};

  optarg = nullptr;
  if (rescan_pending != 0) {
    skipped_start = -1;
    skipped_end = -1;
  }
  // A stale cluster_pos from an earlier vector is never read after a reset.
  if (rescan_pending != 0 || *cluster_pos == '\0') {
    if (const std::optional<int32_t> ended = take_up_argument(call, flags)) return *ended;
  }

  const bool at_element_start = optind < argc && cluster_pos == argv[optind];
  if (longopts != nullptr && !at_element_start && *cluster_pos == '-') {
    ++cluster_pos;
    const int32_t result = match_long_option(call);
    cluster_pos = empty_text;
    return result;
  }
  return scan_short_option(call);
}

void rotate_args(int32_t start, int32_t end, int32_t options_end, char** argv) {
  if (start >= end || end >= options_end) return;
  std::rotate(argv + start, argv + end, argv + options_end);
}

}  // namespace wafertop
