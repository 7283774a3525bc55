/*
 * Writes the machine facts as one JSON object on a single line. render_json walks the members
 * table from top to bottom, passes over rows meant for other architectures and calls the function
 * of each remaining row, which reads the facts and hands back finished JSON text. Nested values
 * are put together with json_object and json_array, and text from the facts is quoted by
 * json_string where the value is made, not when it is added. The order of the table is therefore
 * the order of the output.
 */
#include "report/json.hpp"

#include <array>
#include <cinttypes>

#include "build_config.hpp"
#include "cli/output.hpp"
#include "machine/architecture_set.hpp"
#include "machine/name_text.hpp"
#include "report/fields.hpp"

namespace wafertop {
namespace {

// Members in the order they are added, separated by ", ".
class json_object {
 public:
  // Only the key is quoted here; the value goes in as it stands, so it must already be valid JSON.
  // Keys are not checked for repeats.
  json_object& add(std::string_view key, const std::string& value) {
    if (!members_.empty()) members_ += ", ";
    members_ += json_string(key);
    members_ += ": ";
    members_ += value;
    return *this;
  }
  // Without members this gives "{}", which is what caches_object answers when no level is present.
  std::string text() const { return "{" + members_ + "}"; }

 private:
  // The joined members without the braces; add takes an empty string to mean that no separator is
  // due yet.
  std::string members_;
};

template <typename T, typename Render>
std::string json_array(const std::vector<T>& items, Render render) {
  std::string text = "[";
  for (const T& item : items) {
    // The text starts as "[", so a size above 1 means an item has been written. An empty vector
    // gives "[]".
    if (text.size() > 1) text += ", ";
    text += render(item);
  }
  return text + "]";
}

std::string json_number(uint64_t n) {
  return format_text("%" PRIu64, n);
}

std::string json_bool(bool b) {
  return b ? "true" : "false";
}

// An absent text becomes null, not an empty string, so the key stays in the object and a reader
// can tell unknown from blank.
std::string json_text(const std::optional<std::string>& text) {
  return text ? json_string(*text) : "null";
}

std::string json_number(const std::optional<int64_t>& n) {
  return n ? format_text("%" PRId64, *n) : "null";
}

std::string signature_object(const signature_facts& s) {
  // JSON has no hexadecimal numbers, so the raw signature goes out as a quoted string, padded to
  // eight digits: 0x906EA is written "0x000906EA".
  return json_object()
      .add("raw", json_string(format_text("0x%.8X", s.raw)))
      .add("family", json_number(s.family))
      .add("model", json_number(s.model))
      .add("stepping", json_number(s.stepping))
      .text();
}

std::string smt_object(const core_facts& cores) {
  // Two flags, so that SMT which exists but is switched off (true, false) differs from SMT the
  // processor lacks.
  return json_object()
      .add("supported", json_bool(cores.smt_supported))
      .add("enabled", json_bool(cores.smt_enabled))
      .text();
}

// Every kind of core, each with its type, the architecture's identity of it,
// its cores and threads, and where the architecture says so its maximum
// frequency; left out (an empty value) with one kind where the architecture
// lists kinds only when there are several.
std::string core_kinds_array(const machine_facts& f) {
  // The empty string makes render_json leave the whole member out. With kinds_json.always set,
  // even an empty list is written, as "[]".
  if (!f.kinds_json.always && f.core_kinds.size() <= 1) return {};
  return json_array(f.core_kinds, [&f](const core_kind& k) {
    json_object kind;
    kind.add("type", json_text(k.type));
    // The identity keys come from the facts and land in the same object as the fixed ones, so they
    // must differ from "type", "cores", "threads" and "max_frequency_mhz".
    for (const identity_member& m : k.identity)
      kind.add(m.key, json_text(m.text));
    kind.add("cores", json_number(k.cores)).add("threads", json_number(k.threads));
    if (f.kinds_json.with_frequency)
      kind.add("max_frequency_mhz", json_number(k.max_frequency_mhz));
    return kind.text();
  });
}

// A count of caches; none is known where the probe could not count them.
std::string cache_count(uint32_t count) {
  return count == 0 ? "null" : json_number(uint64_t{count});
}

// One member per level the processor has.
std::string caches_object(const machine_facts& facts) {
  // Paired with facts.caches by position, so both must keep the same order of levels.
  constexpr std::array<std::string_view, CACHE_LEVELS> keys = {"l1i", "l1d", "l2", "l3"};
  json_object caches;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const cache_facts& level = facts.caches[i];
    // A level that is not present loses its key, while a present level without entries still shows
    // as "[]".
    if (!level.present) continue;
    caches.add(keys[i], json_array(level.entries, [](const cache_entry& e) {
                 return json_object()
                     .add("size_bytes", json_number(e.size_bytes))
                     .add("count", cache_count(e.count))
                     .text();
               }));
  }
  return caches.text();
}

// A brand string's text without the spaces it may end in (AMD pads its
// strings); the report prints them as they are.
std::string_view without_trailing_spaces(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  // The npos case covers text that is empty or all spaces. For "EPYC  " the last other character
  // is at 3, so four characters are kept. The result is a view into the argument, which must
  // outlive it.
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string extensions_array(const extension_facts& facts) {
  return json_array(facts.names, [](std::string_view name) { return json_string(name); });
}

// The names of frequency_source; none for FREQUENCY_NONE.
constexpr std::array<const char*, 4> FREQUENCY_SOURCE_NAMES = {nullptr, "cpuid", "os", "measured"};

std::string source_text(frequency_source source) {
  // The enumerator's value is the index, so the names must follow the enum's order. A value past
  // the table gives null, as the nullptr entry does.
  const char* name =
      source < FREQUENCY_SOURCE_NAMES.size() ? FREQUENCY_SOURCE_NAMES[source] : nullptr;
  return name != nullptr ? json_string(name) : "null";
}

// One member of the object: its name, the architectures it stands on, and its
// value written from the facts; an empty value leaves the member out.
struct json_member {
  std::string_view key;
  // A plain function pointer, so a lambda in the table can capture nothing and takes all it needs
  // from the facts.
  std::string (*value)(const machine_facts& facts);
  architecture_set on = ON_EVERY;
};

using facts_ref = const machine_facts&;

std::string bits_number(const std::optional<uint32_t>& bits) {
  return bits ? json_number(uint64_t{*bits}) : "null";
}

std::string simd_names(const machine_facts& f) {
  extension_facts names;
  // Takes the bare name of each unit; the vector lengths have members of their own in the table.
  for (const simd_unit& u : f.simd.units)
    names.names.push_back(u.name);
  return extensions_array(names);
}

std::optional<std::string> lower_case(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return ascii_lower(*text);
}

// The chip that named the machine, or null.
std::string chip_object(const std::optional<chip_facts>& chip) {
  if (!chip) return "null";
  return json_object()
      .add("name", json_string(chip->name))
      .add("part", json_text(chip->part))
      .add("process_nm", json_number(chip->process_nm))
      .add("source", json_string(chip->source))
      .text();
}

// Whether a figure the peak used is an estimate; null where the peak is.
std::string peak_estimated_text(const machine_facts& f) {
  // Tests whether a peak is there, not its size: a peak of 0 still gives true or false.
  return f.peak_flops ? json_bool(f.peak_estimated) : "null";
}

// clang-format off
constexpr json_member members[] = {
    {"version",            [](facts_ref) { return json_string(build::VERSION_NUMBER); }},
    {"architecture",       [](facts_ref f) { return json_string(architecture_name(f.architecture)); }},
    {"vendor",             [](facts_ref f) { return json_text(f.vendor); }},
    {"name",               [](facts_ref f) { return json_string(without_trailing_spaces(f.name.full)); }},
    {"short_name",         [](facts_ref f) { return json_string(without_trailing_spaces(f.name.short_name.value_or(f.name.full))); }},
    {"chip",               [](facts_ref f) { return chip_object(f.chip); }, ON_AARCH64},
    {"signature",          [](facts_ref f) { return signature_object(f.signature); }, ON_X86},
    {"microarchitecture",  [](facts_ref f) { return json_text(f.uarch); }},
    {"process_nm",         [](facts_ref f) { return json_number(f.process_nm); }},
    {"hypervisor",         [](facts_ref f) { return json_text(f.hypervisor.name); }, ON_X86},
    {"max_frequency_mhz",  [](facts_ref f) { return json_number(f.max_frequency_mhz); }},
    {"max_frequency_source", [](facts_ref f) { return source_text(f.max_frequency_source); }},
    {"sockets",            [](facts_ref f) { return json_number(uint64_t{f.topology.sockets}); }},
    {"cores",              [](facts_ref f) { return json_number(f.topology.cores); }},
    {"threads",            [](facts_ref f) { return json_number(f.topology.threads); }},
    {"cores_per_socket",   [](facts_ref f) { return json_number(f.topology.cores_per_socket); }},
    {"threads_per_socket", [](facts_ref f) { return json_number(f.topology.threads_per_socket); }},
    {"smt",                [](facts_ref f) { return smt_object(f.topology); }},
    {"core_types",         core_kinds_array},
    {"caches",             [](facts_ref f) { return caches_object(f); }},
    {"avx",                [](facts_ref f) { return extensions_array(f.avx); }, ON_X86},
    {"fma",                [](facts_ref f) { return extensions_array(f.fma); }, ON_X86},
    {"isa",                [](facts_ref f) { return json_text(lower_case(f.isa)); }, ON_RISCV64},
    {"extensions",         [](facts_ref f) { return extensions_array(extension_facts{f.isa_extensions}); }, ON_RISCV64},
    {"simd",               simd_names, ON_ARM_RISCV},
    {"sve_vector_bits",    [](facts_ref f) { return bits_number(f.simd.bits_of("SVE")); }, ON_AARCH64},
    {"sme_vector_bits",    [](facts_ref f) { return bits_number(f.simd.bits_of("SME")); }, ON_AARCH64},
    {"vector_bits",        [](facts_ref f) { return bits_number(f.simd.bits_of("")); }, ON_RISCV64},
    {"peak_flops",         [](facts_ref f) { return json_number(f.peak_flops); }},
    {"peak_estimated",     peak_estimated_text, ON_ARM_RISCV},
};
// clang-format on

}  // namespace

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative and its escape would come out as
    // eight digits beginning with ffffff. The cast keeps it within 0 to 255.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte > 0x7E) {
      out += format_text("\\u%.4x", static_cast<unsigned>(byte));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string render_json(const report_model& model) {
  json_object object;
  for (const json_member& member : members) {
    // Tested before the value is made, so a row's function runs only on the architectures it is
    // listed for.
    if (!includes(member.on, model.facts.architecture)) continue;
    // Empty can serve as the sign for leaving out because no finished JSON value is empty: even a
    // blank text is written as two quotes.
    if (std::string value = member.value(model.facts); !value.empty())
      object.add(member.key, value);
  }
  return object.text();
}

void print_json_report(const report_model& model) {
  out_write(render_json(model) + "\n");
}

}  // namespace wafertop
