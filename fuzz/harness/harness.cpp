#include "harness/harness.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>

#include "cli/color_scheme.hpp"
#include "cli/diagnostics.hpp"
#include "cli/options.hpp"
#include "cli/output.hpp"
#include "cli/scanner.hpp"
#include "harness/program_input.hpp"
#include "platform/dump_reader.hpp"
#include "platform/dump_text.hpp"
#include "platform/platform.hpp"
#include "platform/table_platform.hpp"
#include "run.hpp"
#include "support/json.hpp"

namespace wafertop::fuzz {

void broken(const char* what) {
  std::fprintf(stderr, "fuzz harness: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

namespace {

class discard_sink final : public stream_sink {
 public:
  void write_out(std::string_view bytes) override { out_bytes += bytes.size(); }
  void write_err(std::string_view bytes) override { err_bytes += bytes.size(); }
  std::size_t out_bytes = 0;
  std::size_t err_bytes = 0;
};

// Lives in static storage because the output code keeps a plain pointer to it between inputs, and
// capture_sink's destructor falls back to it.
discard_sink sink;

// Keeps standard output while it lives (the report, to check its width).
class capture_sink final : public stream_sink {
 public:
  // Registers this object's address, which is why copying is deleted. The destructor reinstates
  // the discarding sink, not whichever was set before, so two captures must not overlap.
  capture_sink() { set_stream_sink(this); }
  ~capture_sink() override { set_stream_sink(&sink); }
  capture_sink(const capture_sink&) = delete;
  capture_sink& operator=(const capture_sink&) = delete;
  void write_out(std::string_view bytes) override { out.append(bytes); }
  void write_err(std::string_view bytes) override { sink.write_err(bytes); }
  std::string out;
};

// An argument vector the scanner may reorder, as the C runtime hands it over:
// writable strings and a terminating null pointer.
class argument_vector {
 public:
  explicit argument_vector(std::vector<std::string> args) : storage_(std::move(args)) {
    // Runs after storage_ has taken its strings, and nothing resizes it later, so the pointers
    // stay valid. argc leaves out the final null: one argument gives argc 1 and two pointers.
    for (std::string& s : storage_)
      pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(storage_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> storage_;
  std::vector<char*> pointers_;
};

// Flushes before returning so that a caller's capture_sink holds the complete text when it is
// examined. Status 1 is an accepted outcome, since arbitrary machines and options may well make
// the program fail.
int run_once(std::vector<std::string> args) {
  argument_vector av(std::move(args));
  set_verbosity(false);  // a new process starts quiet
  const int status = run_program(av.argc(), av.argv());
  flush_stdout();
  if (status != 0 && status != 1) broken("exit status other than 0 or 1");
  return status;
}

// A long-option table with every kind of entry: all three argument kinds,
// entries with a flag, and abbreviations that act alike or differently.
int32_t long_flag = 0;
// Abbreviations cover both outcomes: "--alp" fits alpha and alpine, which act alike, while "--be"
// fits beta and bet, which differ. "--bet" is an exact name as well as a prefix of beta. The gamma
// and gam rows carry a pointer to long_flag with 7 and 8, and the zero row ends the table.
const option scanner_table[] = {
    {"alpha", no_argument, nullptr, 'a'},
    {"alpine", no_argument, nullptr, 'a'},
    {"beta", required_argument, nullptr, 'b'},
    {"bet", optional_argument, nullptr, 'B'},
    {"gamma", optional_argument, &long_flag, 7},
    {"gam", no_argument, &long_flag, 8},
    {"delta", no_argument, nullptr, 0},
    {"-", required_argument, nullptr, '-'},
    {nullptr, 0, nullptr, 0},
};

// Whether p points into one of the elements (their terminators included);
// `elements` is sorted by start.
bool inside_an_element(const char* p,
                       const std::vector<std::pair<const char*, const char*>>& elements) {
  // Finds the first element that starts after p; the one before it is the only candidate. Its end
  // is inclusive because an empty value, as in "--beta=", points at the terminator. For an element
  // at 100 to 103, p = 103 is inside.
  auto it = std::upper_bound(elements.begin(), elements.end(), p,
                             [](const char* x, const auto& e) { return x < e.first; });
  return it != elements.begin() && p <= std::prev(it)->second;
}

// The scanner on its own: the first element is the option string, the rest
// is scanned until the end. Every result must come with a sane state, and the
// scan must end.
void scan_directly(std::vector<std::string> args, uint8_t mode) {
  if (args.size() < 2) return;
  const std::string optstring = args[1];
  args.erase(args.begin() + 1);
  argument_vector av(args);
  const std::vector<char*> original(av.argv(), av.argv() + av.argc());
  std::vector<std::pair<const char*, const char*>> elements;
  for (char* e : original)
    elements.emplace_back(e, e + std::strlen(e));
  std::sort(elements.begin(), elements.end());
  opterr = (mode & 8) != 0 ? 1 : 0;
  // Zero, unlike 1, asks a GNU-style scanner to start afresh and drop any position inside an
  // argument left by the previous input.
  optind = 0;
  const option* table = (mode & 16) != 0 ? nullptr : scanner_table;
  // An upper bound on calls, so that a scanner that stops advancing is caught instead of hanging.
  // Each element allows its length plus two: for "wafertop" and "-ab" the budget is 4 + 10 + 5 =
  // 19. Running out leaves result at something other than -1, which is reported after the loop.
  std::size_t budget = 4;
  for (const std::string& a : args)
    budget += a.size() + 2;
  int32_t result = 0;
  for (; budget > 0; --budget) {
    int32_t index = -1;
    result = (mode & 32) != 0 ? scan_options(av.argc(), av.argv(), optstring.c_str(), table, &index,
                                             SCAN_PERMUTE | SCAN_ALL_ARGS)
                              : getopt_long(av.argc(), av.argv(), optstring.c_str(), table, &index);
    if (result == -1) break;
    if (optind < 0 || optind > av.argc()) broken("optind outside the vector");
    if (optarg != nullptr && !inside_an_element(optarg, elements))
      broken("optarg outside every element");
    // The zero row counts in std::size: nine rows, so 0 to 7 are acceptable and 8 is already
    // broken. The preset -1 passes when no long option matched.
    if (index >= static_cast<int32_t>(std::size(scanner_table)) - 1) broken("long index too large");
  }
  if (result != -1) broken("the scan did not end");
  if (optind < 0 || optind > av.argc()) broken("final optind outside the vector");
  // Sorted copies compare equal for any reordering, but not when a pointer was lost, doubled or
  // replaced.
  std::vector<char*> now(av.argv(), av.argv() + av.argc());
  std::vector<char*> before = original;
  std::sort(now.begin(), now.end());
  std::sort(before.begin(), before.end());
  if (now != before) broken("the scanner lost or duplicated an element");
  if (av.argv()[av.argc()] != nullptr) broken("the terminating null moved");
}

// Columns a line takes on a terminal: its bytes less the SGR escape sequences
// (ESC '[' parameters final) the styles write.
std::size_t visible_columns(std::string_view line) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      // Skips the ESC and '[', then parameters up to the final byte in 0x40 to 0x7E, which the
      // loop's own ++i passes. ESC followed by "[31mab" counts 2 columns; a sequence that never
      // ends takes the rest of the line with it.
      i += 2;
      while (i < line.size() && (line[i] < 0x40 || line[i] > 0x7E))
        ++i;
      continue;
    }
    ++columns;
  }
  return columns;
}

// Every line of the report, the logo's rows included, ends at the terminal's
// right edge.
void check_report_width(const std::string& out, int32_t terminal_width) {
  const auto limit = static_cast<std::size_t>(std::max(terminal_width, 1));
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    if (visible_columns(std::string_view(out).substr(start, end - start)) > limit)
      broken("a report line runs past the terminal's right edge");
    start = end + 1;
  }
}

// Output without escape sequences holds printable ASCII and newlines only,
// whatever text the processor's registers carry.
void check_plain_text(const std::string& out) {
  // Bytes from 0x80 up are rejected whether char is signed or not: they are either negative, so
  // below 0x20, or above 0x7E.
  for (const char c : out)
    if ((c < 0x20 || c > 0x7E) && c != '\n') broken("a control byte in plain output");
}

// The JSON output is one line of printable ASCII holding one valid object.
void check_json(const std::string& out) {
  check_plain_text(out);
  // The first newline must be the last byte: "{}" and a newline have size 3, with the newline at
  // 2. A missing newline gives npos, which fails the test as well.
  if (out.empty() || out.find('\n') != out.size() - 1) broken("JSON output not one line");
  const std::optional<test::json_value> object = test::parse_json(out);
  if (!object || object->kind != test::json_value::OBJECT) broken("JSON output not an object");
}

}  // namespace

void discard_output() {
  static bool installed = false;
  if (!installed) set_stream_sink(&sink);
  installed = true;
}

void fuzz_command_line(const uint8_t* data, std::size_t size) {
  discard_output();
  if (size == 0) return;
  const uint8_t env = data[0];
  if ((env & 1) != 0) {
    setenv("POSIXLY_CORRECT", (env & 2) != 0 ? "" : "1", 1);
  } else {
    unsetenv("POSIXLY_CORRECT");
  }
  std::vector<std::string> args{"wafertop"};
  std::string current;
  bool any = false;
  for (std::size_t i = 1; i < size; ++i) {
    // A zero byte ends an argument, even an empty one: the bytes a 0 0 b give "a", "" and "b".
    // Nothing is added after a trailing zero, because any is then false.
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
      any = false;
    } else {
      current.push_back(static_cast<char>(data[i]));
      any = true;
    }
  }
  if (any) args.push_back(current);
  if ((env & 0x40) != 0) {
    scan_directly(std::move(args), env);
    // Left set, the variable would still be there for the next input in this process, also in
    // entry points that do not set it themselves.
    unsetenv("POSIXLY_CORRECT");
    flush_stdout();
    return;
  }
  argument_vector av(std::move(args));
  set_verbosity((env & 4) != 0);  // shows the parser's warnings too
  if (const std::optional<parsed_options> parsed = parse_command_line(av.argc(), av.argv())) {
    // The result holds a style of the names and colours of 0 to 255, and
    // never both of a pair of logo choices.
    const display_options& display = parsed->display;
    if (display.style < STYLE_UNSET || display.style > STYLE_LEGACY) broken("style out of range");
    if (display.colors)
      for (const rgb_color& c : *display.colors)
        if (c.R < 0 || c.R > 255 || c.G < 0 || c.G > 255 || c.B < 0 || c.B > 255)
          broken("accepted colour component outside 0..255");
    if (display.logos.long_logo && display.logos.short_logo) broken("both logo sizes kept");
    if (display.logos.intel_new && display.logos.intel_old) broken("both Intel logos kept");
    if (parsed->mode < 0 || parsed->mode >= MODE_COUNT) broken("mode out of range");
    // The two answers that need no processor, as the run gives them.
    if (parsed->mode == MODE_HELP) {
      print_help(av.argv()[0]);
    } else if (parsed->mode == MODE_VERSION) {
      print_version();
    }
  }
  flush_stdout();
  unsetenv("POSIXLY_CORRECT");
}

void fuzz_color_value(const uint8_t* data, std::size_t size) {
  discard_output();
  std::string value;
  for (std::size_t i = 0; i < size && data[i] != 0; ++i)
    value.push_back(static_cast<char>(data[i]));
  color_scheme scheme{};
  if (parse_color_scheme(value.c_str(), scheme)) {
    for (const rgb_color& c : scheme)
      if (c.R < 0 || c.R > 255 || c.G < 0 || c.G > 255 || c.B < 0 || c.B > 255)
        broken("accepted colour component outside 0..255");
  }
  flush_stdout();
}

// A malformed dump says why in one line, "line N: <cause>".
void check_reason(const std::string& error) {
  if (error.empty() || error.find('\n') != std::string::npos) broken("no one-line reason");
  if (!error.starts_with("line ")) broken("a reason not at a line");
}

void check_machine(const recorded_machine& m) {
  if (m.processors.empty() || m.processors.size() > MAX_DUMP_PROCESSORS)
    broken("processor count out of range");
  if (m.architecture == machine_architecture::x86_64) return;
  std::set<std::size_t> cpus;
  for (const recorded_processor& p : m.processors) {
    if (!cpus.insert(p.system_cpu).second) broken("two blocks are one system CPU");
    for (const auto& [path, bytes] : p.files)
      if (processor_directory_of(path) != p.system_cpu) broken("a file in another's block");
  }
}

// The machine written in its format reads back as itself, and writing that
// gives the same text again.
void check_round_trip(const recorded_machine& m) {
  const std::string written = dump_body(m);
  std::string error;
  const std::optional<recorded_machine> again = parse_dump(written, error);
  if (!again) broken("a machine's own dump is malformed");
  if (!(*again == m)) broken("a machine's own dump reads as another machine");
  if (dump_body(*again) != written) broken("the dump of a dump is another text");
}

// The whole text, and the text cut short after the share of its bytes that
// `cut` / 256 gives (a dump cut inside a line, as a truncated report is).
void read_whole_and_cut(std::string_view text, uint8_t cut) {
  for (const std::string_view t : {text, text.substr(0, text.size() * cut / 256)}) {
    std::string error;
    const std::optional<recorded_machine> m = parse_dump(t, error);
    if (!m) {
      check_reason(error);
      continue;
    }
    check_machine(*m);
    check_round_trip(*m);
  }
}

void fuzz_dump_reader(const uint8_t* data, std::size_t size) {
  if (size == 0) return;
  read_whole_and_cut(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), data[0]);
}

void fuzz_arm_dump(const uint8_t* data, std::size_t size) {
  if (size == 0) return;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (kind_of_dump(text) != dump_kind::linux_system) text += "\nsystem:\n";
  read_whole_and_cut(text, data[0]);
  // Every content comes back from its own file line.
  std::string error;
  const std::optional<recorded_machine> m = parse_dump(text, error);
  if (!m) return;
  for (const auto& [path, bytes] : m->system_files) {
    const auto again = parse_dump("system:\n" + file_line(path, bytes) + "\nCPU 0:\n", error);
    if (!again || again->system_files.size() != 1 || again->system_files.begin()->first != path ||
        again->system_files.begin()->second != bytes)
      broken("a file's content does not come back from its line");
  }
}

void fuzz_program(const uint8_t* data, std::size_t size) {
  discard_output();
  const program_input in = decode_program_input(data, size);
  if (in.no_color) {
    setenv("NO_COLOR", "1", 1);
  } else {
    unsetenv("NO_COLOR");
  }
  setenv("TERM", in.dumb_terminal ? "dumb" : "xterm-256color", 1);
  // A table_platform is built per run, so bindings or other state of one run cannot carry over to
  // the next.
  auto run_on_fresh_machine = [&in](std::vector<std::string> mode) {
    install_platform(std::make_unique<table_platform>(in.processors, in.platform));
    std::vector<std::string> args{"wafertop"};
    args.insert(args.end(), in.common_args.begin(), in.common_args.end());
    args.insert(args.end(), mode.begin(), mode.end());
    return run_once(std::move(args));
  };
  for (const char* mode : {"--debug", "--raw"}) {
    capture_sink plain;
    run_on_fresh_machine({mode});
    check_plain_text(plain.out);
  }
  {
    capture_sink json;
    // A failing run owes no JSON; only status 0 has its output parsed.
    if (run_on_fresh_machine({"--json"}) == 0) check_json(json.out);
  }
  for (const char* style : {"", "fancy", "retro", "legacy"}) {
    capture_sink report;
    run_on_fresh_machine(*style == 0 ? std::vector<std::string>{}
                                     : std::vector<std::string>{"--style", style});
    if (in.platform.terminal) check_report_width(report.out, in.platform.terminal->width);
    if (std::string_view(style) == "legacy") check_plain_text(report.out);
  }
}

}  // namespace wafertop::fuzz
