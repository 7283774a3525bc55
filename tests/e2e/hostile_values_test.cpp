/*
 * Edits lines of recorded dumps, replays the results and compares report, JSON and warnings with a
 * table of expectations. Each row names a base dump and its edits; these are applied in order and
 * written to a temporary file, which is replayed as text, as JSON and as a raw dump. The raw
 * output then replaces the file and is replayed again, so the raw format is shown to lose nothing
 * the report needs. Most rows hold values that must be refused, and some hold unusual but valid
 * ones that must be kept. Four functions build the rows and all_cases joins them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/json.hpp"
#include "support/process.hpp"
#include "support/report_json.hpp"
#include "support/text.hpp"

// Recorded machines with one value made hostile, replayed as a user would run
// them: the report and the JSON object say what the machine said where it can
// be believed, nothing where it cannot, and the same in both.
namespace wafertop::test {
namespace {

// One change to a dump's lines.
struct edit {
  enum kind_t {
    set_file,   // every "file <path>: <bytes>" whose path ends in `key`: its bytes `value`
    drop_file,  // every such line removed
    add_file,   // beside each such line, the file `extra` of the same directory, with `value`
    set_line,   // every line "  <key>: ..." (a CPUID row's leaf and subleaf): "  <key>: <value>"
    add_after,  // after every line that is `key`: the line `value`
    replace,    // in every line, each `key` (as the dump writes it): `value`
  };
  kind_t kind = set_file;
  std::string key = {};
  std::string value = {};
  // Read by add_file alone, and appended to what is left of the path once `key` is cut from its
  // end.
  std::string extra = {};
};

struct hostile_case {
  // Serves as the GoogleTest parameter name and as part of the temporary file's name, so it must
  // be unique among the rows and hold only letters, digits and underscores.
  std::string name = {};
  std::string base =
      {};  // "arm:NAME" a shared AArch64 fixture, "data:NAME" ours, else an x86 fixture
  std::vector<edit> edits = {};
  std::vector<std::string> args = {};
  std::map<std::string, std::string> lines = {};    // report lines by label; "" where there is none
  std::map<std::string, std::string> members = {};  // JSON members by path ("caches.l2.0.count")
  // Compared up to the end of its line, so the text must be complete to its last character. When
  // left empty, nothing is checked.
  std::string warning = {};                         // a line standard error has
  std::string no_warning = {};                      // a text standard error has not
};

constexpr std::string_view FILE_PREFIX = "  file ";

// The path of a file line, or nothing.
std::string_view path_of(std::string_view line) {
  if (!line.starts_with(FILE_PREFIX)) return {};
  line.remove_prefix(FILE_PREFIX.size());
  // The path stops at the first ": ", so later colons in the file's bytes do no harm. The result
  // is a view into the caller's line and is valid only as long as that line is.
  return line.substr(0, line.find(": "));
}

// Rewrites the lines into a new vector, so a line added by this edit is not examined by it again,
// though the next edit sees it. An edit that matches nothing leaves the dump as it was and reports
// nothing.
void apply(const edit& e, std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    const std::string_view path = path_of(line);
    // An empty key would match any path; the check for a path keeps lines that are not file lines
    // from matching as well.
    const bool file_hit = !path.empty() && path.ends_with(e.key);
    // Cutting "cpufreq/cpuinfo_max_freq" from ".../cpu3/cpufreq/cpuinfo_max_freq" leaves
    // ".../cpu3/". This runs for lines that do not match too, and std::min keeps the subtraction
    // from wrapping when the path is shorter than the key.
    const std::string dir(path.substr(0, path.size() - std::min(path.size(), e.key.size())));
    switch (e.kind) {
      case edit::set_file:
        out.push_back(file_hit ? std::string(FILE_PREFIX) + std::string(path) + ": " + e.value
                               : line);
        break;
      case edit::drop_file:
        if (!file_hit) out.push_back(line);
        break;
      case edit::add_file:
        out.push_back(line);
        if (file_hit) out.push_back(std::string(FILE_PREFIX) + dir + e.extra + ": " + e.value);
        break;
      case edit::set_line:
        // The colon is part of the comparison, so a key has to be the full label and cannot match
        // a longer one by accident. The line changes wherever it occurs, in the section of any
        // processor.
        out.push_back(line.starts_with("  " + e.key + ":") ? "  " + e.key + ": " + e.value : line);
        break;
      case edit::add_after:
        out.push_back(line);
        // The whole line is compared, leading blanks included: "CPU 0:" has none, while "  sve
        // vector length: 32 bytes" needs its two.
        if (line == e.key) out.push_back(e.value);
        break;
      case edit::replace: {
        std::string changed = line;
        // The search resumes behind the inserted text. The isa_longer_than_4096 row depends on
        // this, because its value begins with its own key and would otherwise be found again
        // without end.
        for (std::size_t at = changed.find(e.key); at != std::string::npos;
             at = changed.find(e.key, at + e.value.size()))
          changed.replace(at, e.key.size(), e.value);
        out.push_back(changed);
        break;
      }
    }
  }
  // The old lines are given up only here, since `path` is a view into them during the loop.
  lines = std::move(out);
}

// Only the "arm:" prefix is cut off, which is 4 characters; a "data:" name goes to dump_named
// whole. An empty result makes the test skip the row.
std::string base_path(std::string_view base) {
  if (base.starts_with("arm:")) return aarch64_fixture(std::string(base.substr(4)));
  return dump_named(std::string(base));
}

// The mutated dump, written beside the other temporary files.
std::string mutated(const hostile_case& c, const std::string& base) {
  std::vector<std::string> lines = lines_of(read_file(base));
  // Later edits work on the result of earlier ones, so their order in a row counts.
  for (const edit& e : c.edits)
    apply(e, lines);
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  // Having the row's name in the file name keeps rows from overwriting each other's dumps when
  // they run side by side. The caller removes the file.
  const auto path =
      std::filesystem::temp_directory_path() / ("wafertop-hostile-" + c.name + ".dump");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anyone replays it.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// A member by its dotted path (array items by number): its text as written,
// "null", or "absent".
std::string member_at(const json_value& root, const std::string& path) {
  const json_value* v = &root;
  std::size_t start = 0;
  // The last step sets `start` one past the path's size, which ends the loop. For
  // "caches.l2.0.count", 17 characters long, the steps start at 0, 7, 10 and 12, and the next
  // start is 18.
  while (v != nullptr && start <= path.size()) {
    const std::size_t dot = std::min(path.find('.', start), path.size());
    const std::string step = path.substr(start, dot - start);
    if (v->kind == json_value::ARRAY) {
      // A step into an array must be a number, because std::stoul throws on anything else. An
      // index past the end makes the member absent instead of failing.
      const std::size_t i = std::stoul(step);
      v = i < v->items.size() ? &v->items[i] : nullptr;
    } else {
      v = v->find(step);
    }
    start = dot + 1;
  }
  // "absent" and "null" are kept apart on purpose of the rows: a level that is dropped has no
  // member, while a count that is unknown has one that is null.
  if (v == nullptr) return "absent";
  if (v->kind == json_value::BOOLEAN) return v->boolean ? "true" : "false";
  // Numbers and strings both come back as their text, so a row's "2600" does not check which of
  // the two JSON types was written.
  return v->is_null() ? "null" : v->text;
}

// The rows that expect an "Ignoring" warning pass this option; partial_set expects its warning
// without it.
const std::vector<std::string> VERBOSE = {"-v"};
const std::string GB10 = "arm:aarch64-nvidia-gb10.dump";
const std::string KUNPENG = "arm:aarch64-kunpeng-920-2s.dump";
const std::string TWO_CORES = "data:aarch64/two-cores.dump";
const std::string I7 = "intel-core-i7-8700k.dump";
// The asterisk is compared as plain text: the expected warning names the file once for all
// processors, not once for each.
const std::string CPUFREQ = "/sys/devices/system/cpu/cpu*/cpufreq/cpuinfo_max_freq";
const std::string CPPC = "/sys/devices/system/cpu/cpu*/acpi_cppc/";
// In CPUID leaf 4 the low five bits of EAX hold the cache type, and type 0 means there is no cache
// at that subleaf.
const std::string NO_REGISTERS = "0x00000000 0x00000000 0x00000000 0x00000000";

// ACPI CPPC's three files beside each processor's cpufreq maximum.
std::vector<edit> with_cppc(const char* highest, const char* nominal, const char* freq) {
  // Cutting this anchor from the path leaves the processor's own directory, where the three files
  // are placed. A processor without a cpufreq maximum in its dump therefore gets none of them.
  const char* anchor = "cpufreq/cpuinfo_max_freq";
  return {{edit::add_file, anchor, highest, "acpi_cppc/highest_perf"},
          {edit::add_file, anchor, nominal, "acpi_cppc/nominal_perf"},
          {edit::add_file, anchor, freq, "acpi_cppc/nominal_freq"}};
}

// A clock out of range counts as none: the next source is asked (CPPC, then
// cpufreq, then a measurement; on x86 leaf 0x16, then the system's).
std::vector<hostile_case> frequency_cases() {
  // Limits are 1000 to 20000000 kHz for cpufreq and 1 to 20000 MHz for nominal_freq. CPPC's
  // maximum is nominal_freq * highest_perf / nominal_perf, so 3000 * 140 / 100 gives 4200 MHz. The
  // limit of highest_perf follows from the other two: 20000 * 100 / 3000 is 666, rounded down.
  // When CPPC is refused, cpufreq's 3900 MHz returns. With no clock left, the peak performance is
  // unknown too.
  return {
      {.name = "cpufreq_all_ones",
       .base = GB10,
       .edits = {{edit::set_file, "cpufreq/cpuinfo_max_freq", "4294967295"}},
       .args = VERBOSE,
       .lines = {{"Max Frequency:", "Unknown"}, {"Peak Performance:", "Unknown"}},
       .members = {{"max_frequency_mhz", "null"}, {"core_types.0.max_frequency_mhz", "null"}},
       .warning = "[WARNING]: Ignoring " + CPUFREQ + ": 4294967295 (expected 1000 to 20000000)"},
      {.name = "cpufreq_500_khz",
       .base = GB10,
       .edits = {{edit::set_file, "cpufreq/cpuinfo_max_freq", "500"}},
       .args = VERBOSE,
       .lines = {{"Max Frequency:", "Unknown"}, {"Peak Performance:", "Unknown"}},
       .members = {{"max_frequency_mhz", "null"}, {"peak_flops", "null"}},
       .warning = "[WARNING]: Ignoring " + CPUFREQ + ": 500 (expected 1000 to 20000000)"},
      {.name = "cpufreq_500_khz_measured",
       .base = TWO_CORES,
       .edits = {{edit::set_file, "cpufreq/cpuinfo_max_freq", "500"}},
       .args = {"--measure-freq"},
       .lines = {{"Max Frequency:", "2.600 GHz (measured)"}},
       .members = {{"max_frequency_mhz", "2600"}, {"max_frequency_source", "measured"}}},
      {.name = "cppc_all_ones",
       .base = GB10,
       .edits = with_cppc("4294967295", "4294967295", "4294967295"),
       .args = VERBOSE,
       .lines = {{"Max Frequency:", "3.900 GHz"}, {"Peak Performance:", "2.32 TFLOP/s"}},
       .members = {{"max_frequency_mhz", "3900"}, {"core_types.1.max_frequency_mhz", "2808"}},
       .warning = "[WARNING]: Ignoring " + CPPC + "nominal_freq: 4294967295 (expected 1 to 20000)"},
      {.name = "cppc_highest_all_ones",
       .base = GB10,
       .edits = with_cppc("4294967295", "100", "3000"),
       .args = VERBOSE,
       .lines = {{"Max Frequency:", "3.900 GHz"}},
       .members = {{"max_frequency_mhz", "3900"}},
       .warning = "[WARNING]: Ignoring " + CPPC + "highest_perf: 4294967295 (expected 1 to 666)"},
      {.name = "cppc_before_cpufreq",
       .base = GB10,
       .edits = with_cppc("140", "100", "3000"),
       .args = VERBOSE,
       .lines = {{"Max Frequency:", "4.200 GHz"}},
       .members = {{"max_frequency_mhz", "4200"}, {"core_types.1.max_frequency_mhz", "4200"}},
       .no_warning = "Ignoring"},
      {.name = "capacity_all_ones",
       .base = GB10,
       .edits = {{edit::set_file, "cpu_capacity", "4294967295"}},
       .args = VERBOSE,
       .lines = {{"Cores:", "20 cores (10 X925 + 10 A725)"}},
       .members = {{"core_types.0.type", "Cortex-X925"}},
       .warning = "[WARNING]: Ignoring /sys/devices/system/cpu/cpu*/cpu_capacity: 4294967295 "
                  "(expected 0 to 1024)"},
      {.name = "leaf_16_ebx_all_ones",
       .base = I7,
       .edits = {{edit::set_line, "0x00000016 0x00",
                  "0x00000E74 0xFFFFFFFF 0x00000064 0x00000000"}},
       .args = VERBOSE,
       .lines = {{"Max Frequency:", "Unknown"}},
       .members = {{"max_frequency_mhz", "null"}},
       .warning = "[WARNING]: Can't read max frequency from the operating system"},
      {.name = "leaf_16_ebx_all_ones_then_os",
       .base = I7,
       .edits = {{edit::set_line, "0x00000016 0x00", "0x00000E74 0xFFFFFFFF 0x00000064 0x00000000"},
                 {edit::add_after, "CPU 0:", "  os max frequency: 4500000 kHz"}},
       .lines = {{"Max Frequency:", "4.500 GHz"}},
       .members = {{"max_frequency_mhz", "4500"}, {"max_frequency_source", "os"}}},
  };
}

// Caches are never merged across sizes; a level whose lists cannot be right
// has its sizes and no count.
std::vector<hostile_case> cache_cases() {
  // 4G is 4294967296 bytes, one more than 32 bits can hold, so these rows need 64-bit sizes
  // throughout. Both L3 caches get the edited size, hence a count of 2 and a doubled total: 2 *
  // 5120MB is 10GB. A size of 512 bytes is below the 1024 minimum and removes the whole L2 level,
  // while L3 stays as it was. Missing lists cost the counts and totals but not the sizes.
  std::vector<hostile_case> cases = {
      {.name = "l3_4g",
       .base = GB10,
       .edits = {{edit::set_file, "index3/size", "4G"}},
       .lines = {{"L3 Size:", "4096MB (8192MB Total)"}},
       .members = {{"caches.l3.0.size_bytes", "4294967296"}, {"caches.l3.0.count", "2"}}},
      {.name = "l3_5g",
       .base = GB10,
       .edits = {{edit::set_file, "index3/size", "5G"}},
       .lines = {{"L3 Size:", "5120MB (10GB Total)"}},
       .members = {{"caches.l3.0.size_bytes", "5368709120"}}},
      {.name = "l2_below_1k",
       .base = GB10,
       .edits = {{edit::set_file, "index2/size", "512"}},
       .args = VERBOSE,
       .lines = {{"L2 Size:", ""}, {"L3 Size:", "16MB + 8MB (24MB Total)"}},
       .members = {{"caches.l2", "absent"}},
       .warning = "[WARNING]: Ignoring /sys/devices/system/cpu/cpu*/cache/index2/size: 512 "
                  "(expected 1024 to 1099511627776)"},
      {.name = "lists_missing",
       .base = GB10,
       .edits = {{edit::drop_file, "shared_cpu_list", ""}},
       .lines = {{"L1i Size:", "64KB"}, {"L2 Size:", "2MB + 512KB"}, {"L3 Size:", "16MB + 8MB"}},
       .members = {{"caches.l1i.0.count", "null"}, {"caches.l3.1.count", "null"}}},
  };
  // Each list fails in its own way: no processor, one processor repeated, processors that are not
  // online, a range reaching far past the real ones, and a range whose end comes before its start.
  const std::pair<const char*, const char*> lists[] = {
      {"list_empty", ""},
      {"list_same_cpu_thrice", "0,0,0"},
      {"list_not_online", "100-200"},
      {"list_every_number", "0-4294967295"},
      {"list_backwards", "5-3"},
  };
  // Only the lists of index2 and index3 are changed. L1d keeps its count of 20 and its total, 20 *
  // 64KB = 1.25MB, which shows that a bad list affects its own level alone.
  for (const auto& [name, list] : lists)
    cases.push_back({.name = name,
                     .base = GB10,
                     .edits = {{edit::set_file, "index2/shared_cpu_list", list},
                               {edit::set_file, "index3/shared_cpu_list", list}},
                     .lines = {{"L1d Size:", "64KB (1.25MB Total)"},
                               {"L2 Size:", "2MB + 512KB"},
                               {"L3 Size:", "16MB + 8MB"}},
                     .members = {{"caches.l2.0.size_bytes", "2097152"},
                                 {"caches.l2.0.count", "null"},
                                 {"caches.l2.1.size_bytes", "524288"},
                                 {"caches.l2.1.count", "null"},
                                 {"caches.l3.0.count", "null"},
                                 {"caches.l1d.0.count", "20"}}});
  // An x86 leaf 4 that describes no cache: no L1 line, as JSON has none.
  cases.push_back({.name = "leaf_4_zeroed",
                   .base = I7,
                   .edits = {{edit::set_line, "0x00000004 0x00", NO_REGISTERS},
                             {edit::set_line, "0x00000004 0x01", NO_REGISTERS},
                             {edit::set_line, "0x00000004 0x02", NO_REGISTERS},
                             {edit::set_line, "0x00000004 0x03", NO_REGISTERS}},
                   .lines = {{"L1i Size:", ""}, {"L1d Size:", ""}},
                   .members = {{"caches.l1i", "absent"}, {"caches.l1d", "absent"}}});
  return cases;
}

// Thread siblings that cannot be right make each processor its own core;
// vector lengths that are no vector's are unknown; a part the tables lack has
// no name; the process's set is weighed against the dump's online list.
std::vector<hostile_case> core_cases() {
  // 0-127 spans both 64-core sockets, so it cannot be one core's threads. An SVE length must be 16
  // to 256 bytes, and a valid 32 bytes prints as 32 * 8 = 256-bit; a refused length drops the
  // width but keeps the feature. In 0x410fd991 the part number is bits 4 to 15, which is 0xd99.
  // partial_set needs no edit, because its base dump already has 8 processors online and 2
  // available; removing the online list leaves nothing to compare with, so no warning appears.
  return {
      {.name = "siblings_beyond_the_package",
       .base = KUNPENG,
       .edits = {{edit::set_file, "thread_siblings_list", "0-127"}},
       .lines = {{"Sockets:", "2"}, {"Cores:", "64 cores"}, {"Cores (Total):", "128 cores"}},
       .members = {{"cores_per_socket", "64"}, {"cores", "128"}, {"smt.enabled", "false"}}},
      {.name = "siblings_not_online",
       .base = GB10,
       .edits = {{edit::set_file, "thread_siblings_list", "0-999"}},
       .lines = {{"Cores:", "20 cores (10 X925 + 10 A725)"}},
       .members = {{"core_types.0.cores", "10"}, {"core_types.1.cores", "10"}}},
      {.name = "siblings_disagree",
       .base = GB10,
       .edits = {{edit::set_file, "cpu0/topology/thread_siblings_list", "0-1"}},
       .lines = {{"Cores:", "20 cores (10 X925 + 10 A725)"}},
       .members = {{"cores", "20"}, {"threads", "20"}}},
      {.name = "sve_all_ones",
       .base = TWO_CORES,
       .edits = {{edit::set_line, "sve vector length", "4294967295 bytes"}},
       .args = VERBOSE,
       .lines = {{"SIMD:", "NEON,SVE2,SME"}},
       .members = {{"sve_vector_bits", "null"}},
       .warning = "[WARNING]: Ignoring sve vector length: 4294967295 (expected 16 to 256)"},
      {.name = "sve_65536",
       .base = TWO_CORES,
       .edits = {{edit::set_line, "sve vector length", "65536 bytes"}},
       .lines = {{"SIMD:", "NEON,SVE2,SME"}},
       .members = {{"sve_vector_bits", "null"}}},
      {.name = "sve_3",
       .base = TWO_CORES,
       .edits = {{edit::set_line, "sve vector length", "3 bytes"}},
       .lines = {{"SIMD:", "NEON,SVE2,SME"}},
       .members = {{"sve_vector_bits", "null"}}},
      {.name = "sme_3",
       .base = TWO_CORES,
       .edits = {{edit::add_after, "  sve vector length: 32 bytes",
                  "  sme vector length: 3 bytes"}},
       .lines = {{"SIMD:", "NEON,SVE2 (256-bit),SME"}},
       .members = {{"sme_vector_bits", "null"}, {"sve_vector_bits", "256"}}},
      {.name = "part_d99",
       .base = GB10,
       .edits = {{edit::set_file, "midr_el1", "0x00000000410fd991"}},
       .lines = {{"Microarchitecture:", "Unknown"}},
       .members = {{"microarchitecture", "null"}, {"core_types.0.type", "null"}}},
      {.name = "partial_set",
       .base = TWO_CORES,
       .lines = {{"Cores:", "2 cores"}},
       .members = {{"cores", "2"}},
       .warning = "[WARNING]: Only 2 of the 8 online logical processors are available to this "
                  "process: its sockets, cores, threads and cache totals count those 2 only"},
      {.name = "online_list_missing",
       .base = TWO_CORES,
       .edits = {{edit::drop_file, "/sys/devices/system/cpu/online", ""}},
       .lines = {{"Cores:", "2 cores"}},
       .no_warning = "Only"},
  };
}

const std::string K3 = "data:riscv64/spacemit-k3-hwprobe.dump";
const std::string TWO_KINDS = "data:riscv64/two-kinds.dump";
const std::string UNKNOWN_SIFIVE = "data:riscv64/unknown-sifive-core.dump";
// The doubled backslashes put a backslash and the letter t into the string, not a tab. A real tab
// would not match the escaped dump, and the edits built on this text would change nothing.
const std::string TWO_KINDS_ISA = "isa\\t\\t: rv64imafdcv_zicntr";  // as the dump escapes it

// A vlenb that is no power of two from 4 to 8192 bytes is unknown; an isa line
// of more than 4096 bytes, or with a byte outside [a-z0-9_], is not used (the
// letters then come from AT_HWCAP); a hwprobe value of all ones is unknown.
std::vector<hostile_case> riscv_cases() {
  std::vector<hostile_case> cases;
  // 12 is no power of two, 2 is too small and the other two are too large. The row is named after
  // the part before the blank, such as vlenb_12, since a test name may not contain one. RVV itself
  // is still reported, without a width.
  for (const char* vlenb : {"12 bytes", "2 bytes", "16384 bytes", "4294967295 bytes"})
    cases.push_back({.name = "vlenb_" + std::string(vlenb).substr(0, std::string(vlenb).find(' ')),
                     .base = K3,
                     .edits = {{edit::set_line, "vlenb", vlenb}},
                     .lines = {{"SIMD:", "RVV 1.0"}, {"ISA:", "RV64GCBV"}},
                     .members = {{"vector_bits", "null"}, {"simd.0", "RVV"}}});
  // The largest length that is accepted: 8192 bytes * 8 is 65536 bits.
  cases.push_back({.name = "vlenb_8192",
                   .base = K3,
                   .edits = {{edit::set_line, "vlenb", "8192 bytes"}},
                   .lines = {{"SIMD:", "RVV 1.0 (65536-bit)"}},
                   .members = {{"vector_bits", "65536"}}});
  // The added text is an underscore and 4100 times the letter z, all permitted characters, so the
  // length alone is what rules the line out. No extensions are listed afterwards, because those
  // came from the isa line.
  cases.push_back(
      {.name = "isa_longer_than_4096",
       .base = TWO_KINDS,
       .edits = {{edit::replace, TWO_KINDS_ISA, TWO_KINDS_ISA + "_" + std::string(4100, 'z')}},
       .lines = {{"ISA:", "RV64GCV"}, {"SIMD:", "RVV 1.0 (256-bit)"}},
       .members = {{"isa", "rv64gcv"}, {"extensions.0", "absent"}}});
  // A single capital letter rules out the whole line, not just the extension that contains it.
  cases.push_back({.name = "isa_upper_case",
                   .base = TWO_KINDS,
                   .edits = {{edit::replace, "_zba_zbb_zbs", "_Zba_zbb_zbs"}},
                   .lines = {{"ISA:", "RV64GCV"}},
                   .members = {{"isa", "rv64gcv"}}});
  // A blank in place of an underscore is outside the permitted characters too, so the text before
  // it is not used either.
  cases.push_back({.name = "isa_blank",
                   .base = TWO_KINDS,
                   .edits = {{edit::replace, "_zba_zbb_zbs", "_zba zbb_zbs"}},
                   .lines = {{"ISA:", "RV64GCV"}},
                   .members = {{"isa", "rv64gcv"}}});
  // The core keeps its name and its mvendorid, so losing the marchid from hwprobe does not spoil
  // the other identification.
  cases.push_back(
      {.name = "hwprobe_marchid_all_ones",
       .base = K3,
       .edits = {{edit::set_line, "hwprobe 1", "0xFFFFFFFFFFFFFFFF"}},
       .lines = {{"Microarchitecture:", "SpacemiT X100"}},
       .members = {{"core_types.0.marchid", "null"}, {"core_types.0.mvendorid", "0x710"}}});
  // A vendor id that is unknown must not lead to a warning that the core is unknown.
  cases.push_back({.name = "hwprobe_mvendorid_all_ones",
                   .base = K3,
                   .edits = {{edit::set_line, "hwprobe 0", "0xFFFFFFFFFFFFFFFF"}},
                   .members = {{"core_types.0.mvendorid", "null"}},
                   .no_warning = "Unknown RISC-V core"});
  // Without a RISC-V /proc/cpuinfo the ids and the letters are hwprobe's; an
  // IMA_EXT_0 of all ones leaves the letters to AT_HWCAP.
  cases.push_back(
      {.name = "hwprobe_alone",
       .base = K3,
       .edits = {{edit::drop_file, "/proc/cpuinfo", ""}},
       .lines = {{"Microarchitecture:", "SpacemiT X100"},
                 {"ISA:", "RV64GCBV"},
                 {"SIMD:", "RVV 1.0 (256-bit)"}},
       .members = {{"extensions.0", "absent"}, {"core_types.0.marchid", "0x8000000058000002"}}});
  // The hwprobe_alone row gets RV64GCBV from hwprobe. The B is missing here, which shows that the
  // letters came from the other source.
  cases.push_back({.name = "hwprobe_extensions_all_ones",
                   .base = K3,
                   .edits = {{edit::drop_file, "/proc/cpuinfo", ""},
                             {edit::set_line, "hwprobe 4", "0xFFFFFFFFFFFFFFFF"}},
                   .lines = {{"ISA:", "RV64GCV"}, {"SIMD:", "RVV 1.0 (256-bit)"}},
                   .members = {{"isa", "rv64gcv"}}});
  // Without capacities the clock orders the kinds.
  cases.push_back({.name = "riscv_capacity_all_ones",
                   .base = TWO_KINDS,
                   .edits = {{edit::set_file, "cpu_capacity", "4294967295"}},
                   .args = VERBOSE,
                   .lines = {{"Cores:", "8 cores (4 X100 + 4 A100)"}},
                   .members = {{"core_types.0.type", "SpacemiT X100"}},
                   .warning = "[WARNING]: Ignoring /sys/devices/system/cpu/cpu*/cpu_capacity: "
                              "4294967295 (expected 0 to 1024)"});
  // Zero is kept as an id and printed as "0x0", unlike all ones, which becomes null; it just leads
  // to no vendor name.
  cases.push_back({.name = "mvendorid_zero",
                   .base = UNKNOWN_SIFIVE,
                   .edits = {{edit::replace, "mvendorid\\t: 0x489", "mvendorid\\t: 0x0"}},
                   .lines = {{"Microarchitecture:", "Unknown"}},
                   .members = {{"vendor", "null"}, {"core_types.0.mvendorid", "0x0"}},
                   .no_warning = "Unknown RISC-V core"});
  return cases;
}

std::vector<hostile_case> all_cases() {
  std::vector<hostile_case> cases;
  // The list holds pointers to the builder functions, so a new group of rows runs only once it is
  // added here.
  for (auto* group : {frequency_cases, cache_cases, core_cases, riscv_cases})
    for (hostile_case& c : group())
      cases.push_back(std::move(c));
  return cases;
}

void PrintTo(const hostile_case& c, std::ostream* os) {
  *os << c.name << " (" << c.base << ")";
}

class HostileValues : public ::testing::TestWithParam<hostile_case> {};

// The report says the expected lines, the object the expected members, and
// the object agrees with the report line by line; the raw dump of the
// replayed machine replays to the same report.
TEST_P(HostileValues, ReportAndJsonSayOnlyWhatCanBeBelieved) {
  const hostile_case& c = GetParam();
  const std::string base = base_path(c.base);
  // A missing base dump skips the row instead of failing it, so the suite can run without the
  // shared fixtures.
  if (base.empty())
    GTEST_SKIP() << "dump " << c.base << " not found (set WAFERTOP_FIXTURES_DIR or "
                 << "WAFERTOP_AARCH64_FIXTURES_DIR)";
  const std::string dump = mutated(c, base);
  // The runs below all share this width, so the two reports compared byte for byte are laid out
  // alike.
  std::vector<std::string> args = {"--columns=200", dump};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const process_result report = replay(args);
  // The last argument is the output format: added here, replaced by "--raw" further down and
  // removed before the final replay, which must use exactly the arguments of the first.
  args.push_back("--json");
  const process_result json = replay(args);
  // The raw dump keeps the values as read: replayed, it says the same.
  args.back() = "--raw";
  const process_result raw = replay(args);
  // Overwriting the same path lets the last replay reuse the arguments unchanged. The three
  // earlier replays must be finished by now, as they read the edited dump.
  std::ofstream(dump, std::ios::binary) << raw.out;
  args.pop_back();
  const process_result from_raw = replay(args);
  // Removed ahead of the first check, because a fatal assertion leaves the function at once and
  // would leave the file behind.
  std::filesystem::remove(dump);
  EXPECT_EQ(raw.status, 0) << raw.err;
  EXPECT_EQ(from_raw.out, report.out);
  EXPECT_EQ(from_raw.err, report.err);
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(json.status, 0) << json.err;
  // Warnings must not depend on the output format.
  EXPECT_EQ(json.err, report.err);
  const std::map<std::string, std::string> lines = report_values(report.out);
  for (const auto& [label, want] : c.lines) {
    const auto it = lines.find(label);
    if (want.empty()) {
      // The message is evaluated only if the check fails, and then the iterator points at a real
      // line, so `it->second` is never read from the end.
      EXPECT_EQ(it, lines.end()) << label << " " << it->second;
    } else {
      // The placeholder avoids reading the end iterator and makes a missing label show up as a
      // plain mismatch.
      EXPECT_EQ(it != lines.end() ? it->second : "(no line)", want) << label;
    }
  }
  std::string error;
  const std::optional<json_value> o = parse_json(json.out, &error);
  // Fatal, because the checks below dereference the parsed object.
  ASSERT_TRUE(o.has_value()) << error << "\n" << json.out;
  for (const auto& [path, want] : c.members)
    EXPECT_EQ(member_at(*o, path), want) << path;
  // Compares all the lines, including those the row does not mention, so report and JSON cannot
  // drift apart unnoticed.
  EXPECT_EQ(lines_from(*o), lines);
  if (!c.warning.empty()) {
    // The added newline makes a warning with further text behind it fail.
    EXPECT_NE(report.err.find(c.warning + "\n"), std::string::npos) << report.err;
  }
  if (!c.no_warning.empty()) {
    // A match anywhere in standard error fails, so a short fragment such as "Ignoring" covers a
    // whole family of warnings.
    EXPECT_EQ(report.err.find(c.no_warning), std::string::npos) << report.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileValues, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<hostile_case>& row) {
                           return row.param.name;
                         });

}  // namespace
}  // namespace wafertop::test
