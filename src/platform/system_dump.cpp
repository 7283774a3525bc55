/*
 * Converts between a recorded_machine and the text of a dump that has a "system:" line. The reader
 * takes one line at a time: it classifies the line by its prefix or register label, hands it to
 * the system part or to the open processor block, and returns a cause when it refuses it. Files
 * are gathered per part and move into the record when the part ends, at the next block header or
 * in finish(). The writer emits the system part and then single blocks. Both directions share the
 * per-architecture tables of labels and hwcap words, so a change there alters what is written and
 * what is accepted together.
 */
#include "platform/system_dump.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <unordered_set>

#include "cli/output.hpp"
#include "platform/dump_text.hpp"

namespace wafertop {
namespace {

using namespace dump_token;
using cause = std::optional<std::string>;

// One architecture's register rows, "  <label>: 0x%016llX" in a processor's
// block: row r, in the order a dump writes them, is register r of the
// processor's values.
struct register_rows {
  // The two accessors reach the same values: the reader needs slots it can fill, the writer has
  // only a const processor. The spans own nothing and must not outlive the processor they view.
  std::span<const std::string_view> labels;
  std::span<std::optional<uint64_t>> (*values)(recorded_processor& p);
  std::span<const std::optional<uint64_t>> (*recorded)(const recorded_processor& p);
};

// Placed by id rather than by position in ARM_REGISTERS, so that index r of the labels and of
// arm_registers is the same register.
constexpr std::array<std::string_view, ARM_REGISTER_COUNT> ARM_ROW_LABELS = [] {
  std::array<std::string_view, ARM_REGISTER_COUNT> labels{};
  for (const arm_register_row& row : ARM_REGISTERS)
    labels[row.id] = row.name;
  return labels;
}();

constexpr register_rows AARCH64_ROWS = {
    ARM_ROW_LABELS,
    [](recorded_processor& p) { return std::span<std::optional<uint64_t>>(p.arm_registers); },
    [](const recorded_processor& p) {
      return std::span<const std::optional<uint64_t>>(p.arm_registers);
    },
};

// riscv64: what riscv_hwprobe answered for the processor, "  hwprobe <key>:",
// in ascending key order.
constexpr std::array<std::string_view, HWPROBE_KEY_COUNT> HWPROBE_ROW_LABELS = {
    "hwprobe 0",  "hwprobe 1",  "hwprobe 2",  "hwprobe 3",  "hwprobe 4",  "hwprobe 5",
    "hwprobe 6",  "hwprobe 7",  "hwprobe 8",  "hwprobe 9",  "hwprobe 10", "hwprobe 11",
    "hwprobe 12", "hwprobe 13", "hwprobe 14", "hwprobe 15", "hwprobe 16"};

constexpr register_rows RISCV64_ROWS = {
    HWPROBE_ROW_LABELS,
    [](recorded_processor& p) { return std::span<std::optional<uint64_t>>(p.riscv_hwprobe); },
    [](const recorded_processor& p) {
      return std::span<const std::optional<uint64_t>>(p.riscv_hwprobe);
    },
};

// The architectures whose dumps have this form. The first is that of a dump
// without an architecture line, as every AArch64 dump written so far is.
// "  architecture: <name>" is the system part's first line, the name that of
// architecture_name().
struct linux_architecture {
  machine_architecture architecture;
  std::size_t hwcap_words;  // AT_HWCAP, then AT_HWCAP2 where the kernel has two
  const register_rows* rows;
  std::string_view name() const { return architecture_name(architecture); }
};

// clang-format off
constexpr linux_architecture LINUX_ARCHITECTURES[] = {
    // architecture                     hwcap words  rows
    {machine_architecture::aarch64,     2,           &AARCH64_ROWS},
    {machine_architecture::riscv64,     1,           &RISCV64_ROWS},
};
// clang-format on

const linux_architecture* architecture_named(std::string_view name) {
  // Compares the whole name, case included; an unknown one gives nullptr, which take_architecture
  // turns into a reason.
  for (const linux_architecture& a : LINUX_ARCHITECTURES)
    if (a.name() == name) return &a;
  return nullptr;
}

// Never null, so the writers dereference it untested: an architecture that is not in the table,
// such as x86_64, gets the first entry.
const linux_architecture* architecture_of(machine_architecture m) {
  for (const linux_architecture& a : LINUX_ARCHITECTURES)
    if (a.architecture == m) return &a;
  return &LINUX_ARCHITECTURES[0];
}

// Whole labels are compared, so "hwprobe 1" is not taken for the start of "hwprobe 16".
std::optional<std::size_t> register_labelled(const register_rows& rows, std::string_view label) {
  for (std::size_t r = 0; r < rows.labels.size(); ++r)
    if (rows.labels[r] == label) return r;
  return std::nullopt;
}

// x86_row and foreign_row are told apart only so that a reason can name them, for they are refused
// wherever they stand. A line of kind other is passed over in every part.
enum class line_kind : uint8_t {
  file,
  smbios,
  hwcap,
  sve_vl,
  sme_vl,
  measured,
  vlenb,
  architecture,
  x86_row,
  register_row,
  foreign_row,
  block,
  other,
};

// The last two fields make up reasons such as "an x86 CPUID row before system:".
struct line_prefix {
  std::string_view prefix;
  line_kind kind;
  std::string_view what;     // in a reason
  std::string_view article;  // before `what`
};

// clang-format off
constexpr line_prefix LINE_PREFIXES[] = {
    {"file ",                     line_kind::file,         "file line",                     "a"},
    {"smbios processor version:", line_kind::smbios,       "smbios processor version line", "an"},
    {"hwcap:",                    line_kind::hwcap,        "hwcap line",                    "a"},
    {"sve vector length:",        line_kind::sve_vl,       "sve vector length line",        "an"},
    {"sme vector length:",        line_kind::sme_vl,       "sme vector length line",        "an"},
    {"measured frequency:",       line_kind::measured,     "measured frequency line",       "a"},
    {"vlenb:",                    line_kind::vlenb,        "vlenb line",                    "a"},
    {"architecture:",             line_kind::architecture, "architecture line",             "an"},
    {"0x",                        line_kind::x86_row,      "x86 CPUID row",                 "an"},
    {"0X",                        line_kind::x86_row,      "x86 CPUID row",                 "an"},
    {"CPU ",                      line_kind::block,        "processor block",               "a"},
    {"CPU\t",                     line_kind::block,        "processor block",               "a"},
};
// clang-format on

constexpr line_prefix REGISTER_ROW = {"", line_kind::register_row, "register row", "a"};
constexpr line_prefix OTHER_LINE = {"", line_kind::other, "line", "a"};
// A register row of another architecture (an AArch64 register in a riscv64
// dump, a hwprobe row in an AArch64 dump).
constexpr line_prefix FOREIGN_ROW = {"", line_kind::foreign_row,
                                     "register row of another architecture", "a"};

// `kind` points to a constant of this file, so a copy stays valid; `reg` has a meaning only for a
// register_row.
struct classified {
  const line_prefix* kind = &OTHER_LINE;
  std::size_t reg = 0;  // of a register row
};

// What a line (blanks at its start removed) is, in a dump of `arch`.
classified classify(std::string_view line, const linux_architecture& arch) {
  // The fixed prefixes are tried before the register labels.
  for (const line_prefix& p : LINE_PREFIXES)
    if (line.starts_with(p.prefix)) return {&p};
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view label = line.substr(0, colon);
    // The dump's own labels come before those of the others. "hwprobe 3: 0x1" is register 3 in a
    // riscv64 dump and a foreign row in an AArch64 one.
    if (const auto r = register_labelled(*arch.rows, label)) return {&REGISTER_ROW, *r};
    for (const linux_architecture& other : LINUX_ARCHITECTURES)
      if (&other != &arch && register_labelled(*other.rows, label)) return {&FOREIGN_ROW};
  }
  return {};
}

// The lines whose text runs to the end of the line exactly.
bool keeps_trailing_blanks(line_kind k) {
  // Blanks at the end of these two can belong to the recorded text. The other kinds are trimmed,
  // which lets their parsers insist that nothing is left after the value.
  return k == line_kind::file || k == line_kind::smbios;
}

// The text after "<label>:": nothing, or a blank and the rest.
std::optional<std::string_view> text_after_label(std::string_view s) {
  // An empty rest is an empty value, not a failure. Only one blank separates, so two blanks before
  // "x" give " x", and an "x" right after the colon is refused.
  if (s.empty()) return s;
  if (s.front() != ' ') return std::nullopt;
  return s.substr(1);
}

std::string what_of(const classified& c) {
  return std::string(c.kind->what);
}

// Moves one way through three states: before "system:", the system part, then the processor
// blocks. take() gets the lines in order and returns nothing for an accepted one; finish() comes
// once, after the last line, because it moves the record out.
class system_dump_reader {
 public:
  cause take(std::string_view text);
  std::optional<recorded_machine> finish(std::string& error);

 private:
  cause take_preamble(std::string_view line) const;
  cause take_system_line(const classified& c, std::string_view line);
  cause take_block_line(const classified& c, std::string_view line);
  cause take_architecture(std::string_view rest);
  cause take_hwcap(std::string_view rest);
  cause take_vector_length(const classified& c, std::string_view rest);
  cause take_smbios(std::string_view rest);
  cause take_file(std::string_view line);
  cause take_register(std::string_view line, std::size_t r);
  cause take_measured(std::string_view line);
  cause take_vlenb(std::string_view line);
  cause open_block(std::string_view line);
  cause claim(std::size_t k);
  cause close_block();
  void settle_files();

  // While a block is open, processors.back() is that block.
  recorded_machine machine_;
  // Decides which register labels and how many hwcap words are accepted; only an architecture line
  // changes it.
  const linux_architecture* arch_ = &LINUX_ARCHITECTURES[0];
  bool system_seen_ = false;
  bool system_lines_ = false;  // a line of the system part was taken
  bool block_open_ = false;
  // The block's K, where one of its files has said it.
  std::optional<std::size_t> block_cpu_;
  std::map<std::size_t, std::size_t> claimed_;  // K -> the block that is cpuK
  // Counts over the whole dump and is not reset between parts.
  std::size_t file_count_ = 0;
  // The files of the part being read (the system's, or the open block's) in
  // the order read, and their paths, to find one given twice.
  std::vector<std::pair<std::string, std::string>> part_files_;
  std::unordered_set<std::string> part_paths_;
};

cause system_dump_reader::take(std::string_view text) {
  // Indentation carries no meaning: a row belongs to the block opened last, however far it is
  // indented.
  const std::string_view line = trim_left(text);
  // Tested ahead of the state, so that a second "system:" is refused inside a block as well.
  if (trim_right(line) == "system:") {
    if (system_seen_) return "second system: line";
    system_seen_ = true;
    return std::nullopt;
  }
  if (!system_seen_) return take_preamble(line);
  const classified c = classify(line, *arch_);
  const std::string_view kept = keeps_trailing_blanks(c.kind->kind) ? line : trim_right(line);
  return block_open_ ? take_block_line(c, kept) : take_system_line(c, kept);
}

// Before "system:" the version line, the name, the header and the rule, as
// in any dump; the lines of the dump's body are out of place there.
cause system_dump_reader::take_preamble(std::string_view line) const {
  // The architecture is not known yet, but a register label of either one is refused here, as a
  // register row or as a foreign one.
  const classified c = classify(line, *arch_);
  if (c.kind->kind == line_kind::other) return std::nullopt;
  return std::string(c.kind->article) + " " + what_of(c) + " before system:";
}

cause system_dump_reader::take_system_line(const classified& c, std::string_view line) {
  // Without a colon npos + 1 wraps to 0 and rest is the whole line; the kinds that use rest have
  // the colon in their prefix.
  const std::string_view rest = line.substr(std::min(line.size(), line.find(':') + 1));
  // Read before the flag is set, so that the architecture line can itself be the first. It must
  // come first because the hwcap line and the register rows after it are read by its table entry.
  // A second architecture line fails the same test.
  const bool first = !system_lines_;
  if (c.kind->kind != line_kind::other) system_lines_ = true;
  switch (c.kind->kind) {
    case line_kind::architecture:
      if (!first) return "architecture line after other lines of system:";
      return take_architecture(rest);
    case line_kind::file:
      return take_file(line);
    case line_kind::block:
      // The first block header ends the system part, and nothing reopens it.
      return open_block(line);
    case line_kind::hwcap:
      return take_hwcap(rest);
    case line_kind::sve_vl:
    case line_kind::sme_vl:
      return take_vector_length(c, rest);
    case line_kind::smbios:
      return take_smbios(rest);
    case line_kind::x86_row:
      return "x86 CPUID row in a dump with a system: line";
    case line_kind::foreign_row:
      return what_of(c) + " in a dump of " + std::string(arch_->name());
    case line_kind::register_row:
    case line_kind::measured:
    case line_kind::vlenb:
      return what_of(c) + " outside a processor block";
    case line_kind::other:
      return std::nullopt;
  }
  return std::nullopt;
}

cause system_dump_reader::take_block_line(const classified& c, std::string_view line) {
  switch (c.kind->kind) {
    case line_kind::file:
      return take_file(line);
    case line_kind::block:
      return open_block(line);
    case line_kind::register_row:
      return take_register(line, c.reg);
    case line_kind::measured:
      return take_measured(line);
    case line_kind::vlenb:
      return take_vlenb(line);
    case line_kind::x86_row:
      return "x86 CPUID row in a dump with a system: line";
    case line_kind::foreign_row:
      return what_of(c) + " in a dump of " + std::string(arch_->name());
    // These describe the whole system and are refused once a block is open, even where the system
    // part did not give them.
    case line_kind::architecture:
    case line_kind::hwcap:
    case line_kind::sve_vl:
    case line_kind::sme_vl:
    case line_kind::smbios:
      return what_of(c) + " outside system:";
    case line_kind::other:
      return std::nullopt;
  }
  return std::nullopt;
}

cause system_dump_reader::take_architecture(std::string_view rest) {
  const std::string_view name = trim_left(rest);
  const linux_architecture* a = architecture_named(name);
  if (a == nullptr) return "unknown architecture '" + std::string(name) + "'";
  // Takes effect from the next line on, which classify() reads with the new labels.
  arch_ = a;
  machine_.architecture = a->architecture;
  return std::nullopt;
}

cause system_dump_reader::take_hwcap(std::string_view rest) {
  if (machine_.hwcaps) return "second hwcap line";
  // The second word stays 0 where the architecture has one. "hwcap: 0x1 0x2" is thus malformed in
  // a riscv64 dump, since text is left over, and "hwcap: 0x1" is malformed in an AArch64 one.
  uint64_t words[2] = {0, 0};
  for (std::size_t w = 0; w < arch_->hwcap_words; ++w)
    if (!blanks(rest) || !hex64(rest, words[w])) return "malformed hwcap line";
  if (!rest.empty()) return "malformed hwcap line";
  machine_.hwcaps = arm_hwcaps{words[0], words[1]};
  return std::nullopt;
}

cause system_dump_reader::take_vector_length(const classified& c, std::string_view rest) {
  // Both lengths share the parsing and differ in the field filled and in the name that a reason
  // gives.
  std::optional<uint32_t>& vl =
      c.kind->kind == line_kind::sve_vl ? machine_.sve_vl_bytes : machine_.sme_vl_bytes;
  if (vl) return "second " + what_of(c);
  uint32_t bytes = 0;
  if (!count_with_unit(rest, "bytes", bytes)) return "malformed " + what_of(c);
  vl = bytes;
  return std::nullopt;
}

cause system_dump_reader::take_smbios(std::string_view rest) {
  if (machine_.smbios_processor_version) return "second smbios processor version line";
  const auto text = text_after_label(rest);
  // A missing separator and a bad escape both leave `version` empty and are reported alike.
  auto version = text ? unescape_file_content(*text) : std::nullopt;
  if (!version) return "malformed smbios processor version line";
  machine_.smbios_processor_version = std::move(*version);
  return std::nullopt;
}

cause system_dump_reader::take_register(std::string_view line, std::size_t r) {
  // take_system_line refuses register rows, so a block is open here, and r comes from classify()
  // with the same table, so it is in range.
  std::optional<uint64_t>& slot = arch_->rows->values(machine_.processors.back())[r];
  const std::string_view label = arch_->rows->labels[r];
  if (slot) return "register " + std::string(label) + " given twice";
  // Skips the label and its colon: for "hwprobe 3: 0x5" that is 9 + 1 characters, leaving " 0x5".
  std::string_view s = line.substr(label.size() + 1);
  uint64_t value = 0;
  if (!blanks(s) || !hex64(s, value) || !s.empty()) return "malformed register row";
  slot = value;
  return std::nullopt;
}

cause system_dump_reader::take_measured(std::string_view line) {
  uint32_t mhz = 0;
  if (!count_with_unit(line.substr(line.find(':') + 1), "MHz", mhz))
    return "malformed frequency line";
  machine_.processors.back().clocks.measured_mhz = mhz;  // as in the x86 dump, the last one wins
  return std::nullopt;
}

// "  vlenb: N bytes" (riscv64 only).
cause system_dump_reader::take_vlenb(std::string_view line) {
  // The prefix is recognised in a dump of any architecture, so the architecture is tested here.
  if (arch_->architecture != machine_architecture::riscv64)
    return "vlenb line in a dump of " + std::string(arch_->name());
  std::optional<uint64_t>& vlenb = machine_.processors.back().riscv_vlenb;
  if (vlenb) return "second vlenb line";
  uint32_t bytes = 0;
  if (!count_with_unit(line.substr(line.find(':') + 1), "bytes", bytes))
    return "malformed vlenb line";
  vlenb = bytes;
  return std::nullopt;
}

cause system_dump_reader::take_file(std::string_view line) {
  line.remove_prefix(std::string_view("file ").size());
  std::string_view path;
  std::optional<std::string_view> escaped;
  // The first ": " separates, so the content may hold others: "/a/b: x: y" is path "/a/b" with
  // content "x: y". An empty file may be written with the colon alone at the end of the line,
  // which the second branch takes.
  if (const std::size_t sep = line.find(": "); sep != std::string_view::npos) {
    path = line.substr(0, sep);
    escaped = line.substr(sep + 2);
  } else if (!line.empty() && line.back() == ':') {
    path = line.substr(0, line.size() - 1);
    escaped = std::string_view();
  }
  if (!escaped || path.empty() || path.front() != '/') return "malformed file line";
  auto content = unescape_file_content(*escaped);
  if (!content) return "malformed escape in a file's content";
  if (block_open_) {
    // A block holds files of one processor's directory. The first file fixes K and claims it, and
    // each later one must agree.
    const std::optional<std::size_t> k = processor_directory_of(path);
    if (!k)
      return "file outside /sys/devices/system/cpu/cpuK/ in a processor block (the system's "
             "files stand under system:)";
    if (block_cpu_ && *block_cpu_ != *k)
      return "file of cpu" + std::to_string(*k) + " in the block of cpu" +
             std::to_string(*block_cpu_);
    if (!block_cpu_) {
      if (cause c = claim(*k)) return c;
      block_cpu_ = k;
    }
    // part_paths_ was cleared when the system part ended, so a path already given there is looked
    // up in the settled files. Two blocks cannot share a path, because the second would fail to
    // claim its K.
    if (machine_.system_files.count(path) != 0) return "file given twice";
  }
  // Checked before the file is stored, so the record never holds more than the limit.
  if (file_count_ >= MAX_SYSTEM_DUMP_FILES)
    return "more than " + std::to_string(MAX_SYSTEM_DUMP_FILES) + " files";
  // The line stands for the content and the newline the kernel ends it with.
  *content += '\n';
  if (!part_paths_.emplace(path).second) return "file given twice";
  part_files_.emplace_back(std::string(path), std::move(*content));
  ++file_count_;
  return std::nullopt;
}

// The part's files, in byte order of their paths, to the system or the block.
void system_dump_reader::settle_files() {
  std::sort(part_files_.begin(), part_files_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // block_open_ and processors.back() choose the destination, so this must run before the block is
  // closed or another one is added.
  recorded_files& files = block_open_ ? machine_.processors.back().files : machine_.system_files;
  for (const auto& [path, bytes] : part_files_)
    files.emplace(path, bytes);  // each after the last: no search
  part_files_.clear();
  part_paths_.clear();
}

cause system_dump_reader::open_block(std::string_view line) {
  long long n = 0;
  // With negative numbers refused here, the cast to unsigned below keeps the value.
  if (!block_header(line, n) || n < 0) return "malformed processor line";
  // The order matters: the files go to the part that is ending, then that block is closed under
  // its own number, and only then is the new processor added.
  settle_files();
  if (cause c = close_block()) return c;
  const std::size_t expected = machine_.processors.size();
  // Blocks are numbered from 0 without gaps, so a header's number is its index in `processors`:
  // after CPU 0 only CPU 1 is accepted.
  if (static_cast<unsigned long long>(n) != expected)
    return "processor " + std::to_string(n) + " out of order (expected " +
           std::to_string(expected) + ")";
  if (expected >= MAX_DUMP_PROCESSORS)
    return "more than " + std::to_string(MAX_DUMP_PROCESSORS) + " processors";
  machine_.processors.emplace_back();
  block_open_ = true;
  // Unknown until one of the block's files names it.
  block_cpu_.reset();
  return std::nullopt;
}

// No two blocks are one processor.
cause system_dump_reader::claim(std::size_t k) {
  // Called only when at least one block has been added, so the subtraction does not wrap.
  const std::size_t n = machine_.processors.size() - 1;
  // emplace leaves an existing entry alone, so on failure `claim` is the earlier block, which the
  // reason names.
  const auto [claim, fresh] = claimed_.emplace(k, n);
  if (fresh) return std::nullopt;
  return "CPU " + std::to_string(n) + ": and CPU " + std::to_string(claim->second) +
         ": are both cpu" + std::to_string(k);
}

// The block's K is that of its files, or n.
cause system_dump_reader::close_block() {
  // Nothing is open at the first header, or at the end of a dump without blocks.
  if (!block_open_) return std::nullopt;
  block_open_ = false;
  const std::size_t n = machine_.processors.size() - 1;
  // A block without files claims its own number, and only now, since a file could have come until
  // its end. If the files of block 0 are those of cpu4, a block 4 without files fails here: both
  // would be cpu4.
  if (!block_cpu_)
    if (cause c = claim(n)) return c;
  machine_.processors.back().system_cpu = block_cpu_.value_or(n);
  return std::nullopt;
}

std::optional<recorded_machine> system_dump_reader::finish(std::string& error) {
  if (!system_seen_) {
    error = "no system: line found";
    return std::nullopt;
  }
  // Before close_block(), which clears the flag that settle_files() reads; the other way round,
  // the last block's files would land among the system's.
  settle_files();
  if (cause c = close_block()) {
    error = *c;
    return std::nullopt;
  }
  if (machine_.processors.empty()) {
    error = "no processor block found";
    return std::nullopt;
  }
  // Covers the dump without an architecture line, where take_architecture never ran.
  machine_.architecture = arch_->architecture;
  return std::move(machine_);
}

void append_files(std::string& out, const recorded_files& files) {
  for (const auto& [path, bytes] : files)  // in byte order of their paths
    append_file_line(out, path, bytes);
}

}  // namespace

// Appends the lines in an order the reader accepts, and leaves out a fact that was not recorded,
// so that it reads back as absent.
void append_system_part(std::string& out, const recorded_machine& m) {
  const linux_architecture& arch = *architecture_of(m.architecture);
  out += "system:\n";
  // Written ahead of everything else, as the reader demands. The first entry needs no line,
  // because it is what the reader assumes without one.
  if (&arch != &LINUX_ARCHITECTURES[0]) out += "  architecture: " + std::string(arch.name()) + "\n";
  if (m.hwcaps) {
    out += format_text("  hwcap: 0x%.16llX", static_cast<unsigned long long>(m.hwcaps->hwcap));
    // As many words as take_hwcap expects for this architecture, neither more nor fewer.
    if (arch.hwcap_words > 1)
      out += format_text(" 0x%.16llX", static_cast<unsigned long long>(m.hwcaps->hwcap2));
    out += '\n';
  }
  if (m.sve_vl_bytes) out += format_text("  sve vector length: %u bytes\n", *m.sve_vl_bytes);
  if (m.sme_vl_bytes) out += format_text("  sme vector length: %u bytes\n", *m.sme_vl_bytes);
  if (m.smbios_processor_version)
    out += "  smbios processor version: " + escape_text(*m.smbios_processor_version) + "\n";
  append_files(out, m.system_files);
}

// n must be an index into m.processors. The caller has to append the blocks from 0 upwards, since
// the reader refuses a number out of order.
void append_system_block(std::string& out, const recorded_machine& m, std::size_t n) {
  const register_rows& rows = *architecture_of(m.architecture)->rows;
  const recorded_processor& p = m.processors[n];
  out += "CPU " + std::to_string(n) + ":\n";
  const auto values = rows.recorded(p);
  // A register without a value gets no row, which keeps "not read" apart from a value of 0.
  for (std::size_t r = 0; r < rows.labels.size() && r < values.size(); ++r)
    if (values[r])
      out += "  " + std::string(rows.labels[r]) +
             format_text(": 0x%.16llX\n", static_cast<unsigned long long>(*values[r]));
  // The reader accepts this line in riscv64 dumps only.
  if (p.riscv_vlenb)
    out += format_text("  vlenb: %llu bytes\n", static_cast<unsigned long long>(*p.riscv_vlenb));
  if (p.clocks.measured_mhz)
    out += format_text("  measured frequency: %u MHz\n", *p.clocks.measured_mhz);
  // system_cpu has no line of its own: the reader recovers it from the directory in these paths,
  // or takes n where there are no files.
  append_files(out, p.files);
}

std::optional<recorded_machine> read_system_dump(std::string_view text, std::string& error) {
  // A new reader for each dump, as its state is not reset after use.
  system_dump_reader reader;
  return read_dump_with(reader, text, error);
}

}  // namespace wafertop
