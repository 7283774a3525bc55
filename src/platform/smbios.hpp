#pragma once

#include <optional>
#include <string>
#include <string_view>

// The SMBIOS structure table (Linux: /sys/firmware/dmi/tables/DMI, readable by
// root only), as untrusted bytes.
namespace wafertop {

// The Processor Version string of the table's first processor information
// structure (type 4), as the table holds it. Nothing where the table ends
// (type 127) or is cut short before one, a structure is malformed (a length
// below the 4-byte header, a formatted area or string set running past the
// end), or that first structure has no version: a formatted area too short to
// hold the field, string number 0, or a number past its strings.
std::optional<std::string> smbios_processor_version(std::string_view table);

}  // namespace wafertop
