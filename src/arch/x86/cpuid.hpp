#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace wafertop {

// The single gateway to the CPUID instruction: EAX = leaf, ECX = subleaf on the
// processor the program currently runs on. Each (leaf, subleaf) executes once
// per binding; later queries get the same answer again.
cpuid_regs cpuid_query(uint32_t leaf, uint32_t subleaf);

// Twelve bytes: each value least significant byte first, a then b then c. The
// result may hold zero bytes; compare it as a C string where the hardware pads
// with zeros (for example a hypervisor signature).
std::string regs_to_text(uint32_t a, uint32_t b, uint32_t c);

// A text from registers as it may be shown: up to its first zero byte, with
// every byte outside printable ASCII (0x20-0x7E) shown as '?', so a hostile
// hypervisor cannot send escape sequences or control characters to the terminal.
std::string printable_text(const std::string& text);

// Bit field [hi:lo] of a register value, in the manuals' notation. Comments name
// a field CPUID.(EAX=leaf,ECX=subleaf):register[hi:lo], or CPUID.leaf:register[hi:lo]
// for a leaf without subleaves, as the Intel SDM volume 2A does in its CPUID
// reference; the AMD leaves are written the same way, after the AMD APM volume 3,
// appendix E (there CPUID Fn8000_001D_EAX_x and the like).
constexpr uint32_t bits(uint32_t value, unsigned hi, unsigned lo) {
  const unsigned width = hi - lo + 1;
  const uint32_t mask = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
  return (value >> lo) & mask;
}
constexpr bool bit(uint32_t value, unsigned n) {
  return ((value >> n) & 1u) != 0;
}

}  // namespace wafertop
