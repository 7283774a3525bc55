/*
 * Serves CPUID queries from the current store of answers, asking the platform only on a miss, and
 * turns registers into text.
 */
#include "arch/x86/cpuid.hpp"

namespace wafertop {

cpuid_regs cpuid_query(uint32_t leaf, uint32_t subleaf) {
  cpuid_answers& answers = current_cpuid_answers();
  if (const cpuid_regs* known = answers.find(leaf, subleaf)) return *known;
  const cpuid_regs regs = current_platform().cpuid(leaf, subleaf);
  answers.keep(leaf, subleaf, regs);
  return regs;
}

std::string regs_to_text(uint32_t a, uint32_t b, uint32_t c) {
  std::string text(12, '\0');
  const uint32_t values[] = {a, b, c};
  // For example, a = 0x756E6547 gives "Genu", its low byte 0x47 ('G') first.
  for (std::size_t v = 0; v < 3; ++v)
    for (std::size_t byte = 0; byte < 4; ++byte)
      text[v * 4 + byte] = static_cast<char>((values[v] >> (8 * byte)) & 0xFFu);
  return text;
}

std::string printable_text(const std::string& text) {
  std::string shown(text.c_str());
  // Where char is signed, bytes from 0x80 up are negative and fail the first comparison.
  for (char& c : shown)
    if (c < 0x20 || c > 0x7E) c = '?';
  return shown;
}

}  // namespace wafertop
