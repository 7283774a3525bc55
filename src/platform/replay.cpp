/*
 * Turns the replay tool's command line into a platform that answers from a dump. parse_replay_args
 * consumes the options up to DUMP, the numeric ones through a table whose entries store into the
 * table platform's options, and records where the replayed program's own arguments begin.
 * load_replay_platform then reads the dump the invocation names, checks the options against its
 * architecture and builds the platform from both. Both return an empty result and leave the reason
 * in `error` when they fail.
 */
#include "platform/replay.hpp"

#include <charconv>
#include <limits>
#include <string_view>

#include "cli/output.hpp"
#include "platform/dump_reader.hpp"

namespace wafertop {
namespace {

constexpr int32_t MAX_COLUMNS = 1 << 20;

// A whole decimal number in [lo, hi].
bool parse_number(std::string_view text, int32_t lo, int32_t hi, int32_t& value) {
  // from_chars skips no blanks and stops at the first character that is no digit, so the pointer
  // test refuses "80x"; an empty text or a number beyond int32_t fails through ec.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && value >= lo && value <= hi;
}

struct number_option {
  std::string_view name;  // "--columns"
  int32_t lo;
  int32_t hi;
  void (*store)(table_platform_options&, int32_t);
};

// --columns and --online assign, so the last one given wins; --refuse-bind inserts, so it can name
// several processors.
constexpr number_option NUMBER_OPTIONS[] = {
    {"--columns", 1, MAX_COLUMNS,
     [](table_platform_options& o, int32_t n) {
       o.terminal = terminal_size{n, 24};
     }},
    {"--refuse-bind", 0, std::numeric_limits<int32_t>::max(),
     [](table_platform_options& o, int32_t n) { o.refused_bindings.insert(n); }},
    {"--online", 1, std::numeric_limits<int32_t>::max(),
     [](table_platform_options& o, int32_t n) { o.online_processors = n; }},
};

// "--name=N" or "--name N" (then `i` moves past N); false with `error` set
// when the value is missing or out of range.
bool take_number_option(const number_option& opt, int argc, char** argv, int& i,
                        table_platform_options& options, std::string& error) {
  const std::string_view arg = argv[i];
  std::string_view value;
  if (arg == opt.name) {
    if (i + 1 >= argc) {
      error = "option '" + std::string(opt.name) + "' needs a value";
      return false;
    }
    // The caller's index now stands on the value, and its loop's own step moves past it.
    value = argv[++i];
  } else {
    // find_number_option has matched the '=': "--columns=80" skips 9 + 1 characters and leaves
    // "80", and "--columns=" leaves an empty text, which parse_number refuses.
    value = arg.substr(opt.name.size() + 1);
  }
  int32_t n = 0;
  if (!parse_number(value, opt.lo, opt.hi, n)) {
    error = "invalid " + std::string(opt.name) + " value '" + std::string(value) + "'";
    return false;
  }
  opt.store(options, n);
  return true;
}

const number_option* find_number_option(std::string_view arg) {
  // The character after the name is read only when arg is longer than the name, since the equal
  // case is tested first.
  for (const number_option& opt : NUMBER_OPTIONS)
    if (arg == opt.name || (arg.starts_with(opt.name) && arg[opt.name.size()] == '=')) return &opt;
  return nullptr;
}

}  // namespace

std::optional<replay_invocation> parse_replay_args(int argc, char** argv, std::string& error) {
  replay_invocation inv;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" ends the options too and becomes DUMP, standard input.
    if (!arg.starts_with("--")) break;
    if (arg == "--") {  // the end of the options: DUMP follows, whatever it looks like
      ++i;
      break;
    }
    // What follows is not looked at, and no DUMP is needed.
    if (arg == "--help" || arg == "--version") {
      inv.action = arg == "--help" ? replay_action::help : replay_action::version;
      return inv;
    }
    if (arg == "--vt") {
      inv.options.escape_processing = true;
    } else if (arg == "--smt-off") {
      inv.options.smt_off = true;
    } else if (const number_option* opt = find_number_option(arg)) {
      if (!take_number_option(*opt, argc, argv, i, inv.options, error)) return std::nullopt;
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  if (i >= argc) {
    error = REPLAY_USAGE;
    return std::nullopt;
  }
  inv.dump_path = argv[i];
  // Equals argc when nothing follows DUMP.
  inv.first_program_arg = i + 1;
  return inv;
}

void print_replay_help() {
  out_printf("%s\n", REPLAY_USAGE);
  out_write(
      "Runs wafertop on the machine that DUMP records, a file in the format that\n"
      "'wafertop --raw' prints ('-' reads standard input): an x86 dump answers the\n"
      "program's CPUID instructions, an AArch64 dump (one with a 'system:' line) its\n"
      "register reads and the system's files. Everything after DUMP is wafertop's\n"
      "own command line.\n\n"
      "  --columns=N      the terminal is N columns wide (without it, its size cannot be read)\n"
      "  --vt             standard output interprets escape sequences\n"
      "  --refuse-bind=K  binding to logical processor K fails\n"
      "  --online=N       the system has N logical processors online, of which only the\n"
      "                   dump's blocks are available to the process (x86 dumps only)\n"
      "  --smt-off        the operating system has switched SMT off (Linux 'nosmt'; x86\n"
      "                   dumps only: an AArch64 dump carries its online list and SMT\n"
      "                   files)\n"
      "  --               the end of these options: DUMP follows\n"
      "  --help           print this help and exit\n"
      "  --version        print the version line and exit\n");
}

std::unique_ptr<platform> load_replay_platform(const replay_invocation& inv, std::string& error) {
  std::optional<recorded_machine> machine = read_dump_file(inv.dump_path, error);
  if (!machine) return nullptr;
  // Tested after the load because only the dump tells its architecture.
  if (machine->architecture != machine_architecture::x86_64 &&
      (inv.options.online_processors || inv.options.smt_off)) {
    error = (inv.dump_path == "-" ? std::string("standard input") : inv.dump_path) +
            ": --online and --smt-off act on x86 dumps only";
    return nullptr;
  }
  return std::make_unique<table_platform>(std::move(*machine), inv.options);
}

}  // namespace wafertop
