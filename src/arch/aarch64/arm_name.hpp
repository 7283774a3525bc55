#pragma once

#include <optional>
#include <string>
#include <string_view>

// The texts that name a 64-bit ARM processor: its SMBIOS processor version
// and its microarchitecture as the Cores line prints it.
namespace wafertop {

// An SMBIOS processor version shortened: "(R)", "(TM)" and "(tm)" removed,
// runs of blanks made one, a trailing " CPU @ <number>GHz" or " @ <number>GHz"
// dropped, blanks trimmed. "AWS Graviton3 CPU @ 2.6GHz" -> "AWS Graviton3".
std::string shorten_smbios_version(std::string_view version);

// Whether an SMBIOS version says something: not blank, and none of the
// firmware's placeholders ("Not Specified", "To Be Filled By O.E.M.",
// "Default string", in any case).
bool smbios_version_says_something(std::string_view version);

// The microarchitecture without "Cortex-" or "Neoverse-" ("X3", "A715", "N1"),
// as the Cores line names its core types; other names as they are.
std::string_view short_uarch_name(std::string_view uarch);

}  // namespace wafertop
