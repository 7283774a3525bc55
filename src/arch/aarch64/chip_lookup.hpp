#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "arch/aarch64/chip_names.hpp"
#include "arch/aarch64/soc_keys.hpp"

// The lookups the chip naming's sources share: a part through one kind of key,
// after the corrections.
namespace wafertop {

// The chip a reported part names through one kind of key, the corrections for
// the present cores applied first. The key is key_prefix and the part in lower
// case where a prefix is given ("qcom," + "SM8650"), else the part itself.
// Nothing for an unusable part or one the table lacks.
std::optional<chip_naming> lookup_chip_part(soc_key_kind kind, std::string_view part,
                                            chip_source source, uint32_t present_cores,
                                            std::string_view key_prefix = {});

// The naming of a part the table lacks, of a maker the rules recognise.
std::optional<chip_naming> unlisted_chip_part(std::string_view maker, std::string_view part,
                                              chip_source source);

// The naming of a row, named from a part.
chip_naming chip_of_row(const soc_key_row& row, std::string_view part, chip_source source);

// The compatible walk and the soc devices.
std::optional<chip_naming> chip_by_compatible(std::string_view compatible, uint32_t present_cores);
std::optional<chip_naming> chip_by_soc_devices(const std::vector<soc_device_files>& devices,
                                               uint32_t present_cores);
std::optional<chip_naming> unlisted_soc_device_chip(const std::vector<soc_device_files>& devices);

}  // namespace wafertop
