/*
 * Reduces what the processors report to the extensions they share, then spells those as the ISA
 * line. The sources are tried in a fixed order and the first that yields a result is used alone,
 * so they are never mixed. Isa lines and riscv_hwprobe answers are intersected across processors,
 * while AT_HWCAP is one value for the system. Single letters travel as a bit mask throughout, and
 * riscv_isa_text turns that mask into text, taking V from its caller.
 */
#include "arch/riscv64/riscv_isa.hpp"

#include <set>

#include "arch/riscv64/riscv_values.hpp"

namespace wafertop {
namespace {

constexpr std::string_view BASE = "rv64";
constexpr uint32_t LETTERS_G = riscv_letter('i') | riscv_letter('m') | riscv_letter('a') |
                               riscv_letter('f') | riscv_letter('d');

// IMA_EXT_0 bits (riscv_hwprobe key 4).
constexpr uint64_t EXT_FD = uint64_t{1} << 0;
constexpr uint64_t EXT_C = uint64_t{1} << 1;
constexpr uint64_t EXT_V = uint64_t{1} << 2;
constexpr uint64_t EXT_ZBA_ZBB_ZBS = uint64_t{7} << 3;
// BASE_BEHAVIOR bit 0: the rv64ima user ABI.
constexpr uint64_t BASE_IMA = 1;

// Characters outside a to z add no bit, and 'g' adds its five letters in place of a bit of its
// own.
uint32_t letters_of(std::string_view run) {
  uint32_t letters = 0;
  for (const char c : run)
    letters |= c == 'g' ? LETTERS_G : riscv_letter(c);
  return letters;
}

// `seen` holds views into the line being parsed, so that text must outlive it. A one-character
// name, such as the c of "rv64ima_c", joins the letters.
void add_multi(riscv_isa_extensions& isa, std::set<std::string_view>& seen, std::string_view name) {
  if (name.size() == 1) {
    isa.letters |= letters_of(name);
  } else if (seen.insert(name).second) {
    isa.multi.emplace_back(name);
  }
}

// A count of three proves all are there only because `multi` holds each name once; a repeated
// "zba" would count twice.
bool has_bitmanip(std::span<const std::string> multi) {
  int found = 0;
  for (const std::string& name : multi)
    found += name == "zba" || name == "zbb" || name == "zbs" ? 1 : 0;
  return found == 3;
}

// The extensions of the processors' usable isa lines: the letters all have,
// and the first line's multi-letter extensions that every other line has.
std::optional<riscv_common_isa> from_isa_lines(std::span<const riscv_processor> processors) {
  std::optional<riscv_common_isa> common;
  std::string_view first_line;
  for (const riscv_processor& p : processors) {
    if (!p.isa) continue;
    const std::optional<riscv_isa_extensions> isa = parse_riscv_isa_line(*p.isa);
    if (!isa) continue;
    if (!common) {
      common = riscv_common_isa{riscv_isa_source::isa_lines, isa->letters, isa->multi};
      first_line = *p.isa;
      continue;
    }
    // Intersecting with an equal line changes nothing, so the set is not built.
    if (*p.isa == first_line) continue;
    common->letters &= isa->letters;
    const std::set<std::string_view> theirs(isa->multi.begin(), isa->multi.end());
    std::erase_if(common->multi,
                  [&theirs](const std::string& name) { return !theirs.contains(name); });
  }
  // Done after the intersection: where one line spells "b" and another only the three names, the
  // letter was lost above and may be restored here.
  if (common && has_bitmanip(common->multi)) common->letters |= riscv_letter('b');
  return common;
}

std::optional<riscv_common_isa> from_hwprobe(std::span<const riscv_processor> processors) {
  if (processors.empty()) return std::nullopt;
  // All ones is the neutral start for the ANDs below; without the empty check above, no processors
  // would mean every extension.
  uint64_t base = ~uint64_t{0};
  uint64_t ext = ~uint64_t{0};
  for (const riscv_processor& p : processors) {
    const std::optional<uint64_t> b = riscv_hwprobe_value(p, HWPROBE_BASE_BEHAVIOR);
    const std::optional<uint64_t> e = riscv_hwprobe_value(p, HWPROBE_IMA_EXT_0);
    // One processor without an answer rules out the whole source, since nothing could be claimed
    // for it.
    if (!b || !e) return std::nullopt;
    base &= *b;
    ext &= *e;
  }
  riscv_common_isa isa{riscv_isa_source::hwprobe, 0, {}};
  auto add = [&isa](bool present, std::string_view letters) {
    if (present) isa.letters |= letters_of(letters);
  };
  add((base & BASE_IMA) != 0, "ima");
  add((ext & EXT_FD) != 0, "fd");
  add((ext & EXT_C) != 0, "c");
  add((ext & EXT_V) != 0, "v");
  // All three bits are needed: two of them, 0x18 of 0x38, give no b.
  add((ext & EXT_ZBA_ZBB_ZBS) == EXT_ZBA_ZBB_ZBS, "b");
  return isa;
}

std::optional<riscv_common_isa> from_hwcap(std::optional<uint64_t> hwcap) {
  // A zero mask counts as no answer, which leaves the source as none.
  if (!hwcap || *hwcap == 0) return std::nullopt;
  const uint32_t shown = letters_of(RISCV_LETTER_ORDER);
  return riscv_common_isa{riscv_isa_source::hwcap, static_cast<uint32_t>(*hwcap) & shown, {}};
}

}  // namespace

std::optional<riscv_isa_extensions> parse_riscv_isa_line(std::string_view line) {
  if (!usable_isa_line(line) || !line.starts_with(BASE)) return std::nullopt;
  line.remove_prefix(BASE.size());
  riscv_isa_extensions isa;
  const std::size_t underscore = line.find('_');
  isa.letters = letters_of(line.substr(0, underscore));
  if (underscore == std::string_view::npos) return isa;
  line.remove_prefix(underscore + 1);
  std::set<std::string_view> seen;
  // Empty pieces are skipped, so "_zba__zbb" gives zba and zbb; the last piece has no '_' after it
  // and ends the loop.
  for (;;) {
    const std::size_t next = line.find('_');
    const std::string_view name = line.substr(0, next);
    if (!name.empty()) add_multi(isa, seen, name);
    if (next == std::string_view::npos) break;
    line.remove_prefix(next + 1);
  }
  return isa;
}

riscv_common_isa riscv_common_extensions(std::span<const riscv_processor> processors,
                                         std::optional<uint64_t> hwcap) {
  if (auto isa = from_isa_lines(processors)) return *isa;
  if (auto isa = from_hwprobe(processors)) return *isa;
  if (auto isa = from_hwcap(hwcap)) return *isa;
  return {};
}

std::optional<std::string> riscv_isa_text(const riscv_common_isa& isa, bool vector_1_0) {
  if (isa.source == riscv_isa_source::none) return std::nullopt;
  // The mask's own v is dropped because it may stand for the older vector.
  uint32_t letters = isa.letters & ~riscv_letter('v');
  if (vector_1_0) letters |= riscv_letter('v');
  std::string text = "RV64";
  // With i, m, a, f, d and c the text is "RV64GC"; without d it is "RV64IMAFC".
  if ((letters & LETTERS_G) == LETTERS_G) {
    text += 'G';
    letters &= ~LETTERS_G;
  }
  for (const char c : RISCV_LETTER_ORDER)
    if ((letters & riscv_letter(c)) != 0) text += static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace wafertop
