#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The chip of a 64-bit ARM machine, named from what Linux tells about it: the
// Hardware line of /proc/cpuinfo (Android vendor kernels), the soc devices
// (/sys/devices/soc0 to soc7) and the device tree's compatible list. Pure
// functions of the texts already read; the SMBIOS processor version and the
// cores are the caller's.
namespace wafertop {

// The kind of source that named a chip.
enum class chip_source : uint8_t { cpuinfo, soc, device_tree };

// "cpuinfo", "soc", "device-tree".
std::string_view chip_source_text(chip_source source);

// The files of one soc device, each as read (empty where absent).
struct soc_device_files {
  std::string family;   // "Snapdragon", "Samsung Exynos", "jep106:0426"
  std::string machine;  // "SDM845", "Samsung <board> board based on EXYNOS8895"
  std::string soc_id;   // "321", "EXYNOS8895", "jep106:0426:8901"
  std::string vendor;   // "Qualcomm" on Qualcomm vendor kernels
};

// What the chip naming reads.
struct chip_sources {
  std::string hardware_text;                  // after the Hardware line's colon; empty: none
  std::vector<soc_device_files> soc_devices;  // soc0, soc1, ... to the first absent one
  std::string compatible;                     // the compatible property's bytes (NUL-separated)
  uint32_t present_cores = 0;                 // cores in /sys/devices/system/cpu/present; 0 unknown
};

// A correction that changed the part a source reported.
struct chip_correction {
  std::string reported_part;   // "MSM8916", as the machine said
  uint32_t present_cores = 0;  // the core count that told; 0 where any count does ("MSM8216")
};

// A named chip.
struct chip_naming {
  std::string name;                   // "Qualcomm Snapdragon 835"
  std::string part;                   // the part it was named from: "MSM8998", "292", "X1E80100"
  std::optional<int32_t> process_nm;  // nothing where unknown
  chip_source source = chip_source::cpuinfo;
  std::string maker;    // "Qualcomm"
  bool listed = false;  // a chip of the table (not a maker's part it lacks)
  std::optional<chip_correction> correction;
};

// The chip a Hardware line, the soc devices or the compatible list names
// through the chip table (in that order, each source finished before the next,
// the corrections applied to what each found), else the part of a maker the
// rules recognise that a Hardware line or a soc device reports ("MediaTek
// MT6580"). Nothing where none does.
std::optional<chip_naming> name_chip(const chip_sources& sources);

// The last resort of the device tree: its last entry other than the generic
// ones, as the maker and the part in capitals ("Rockchip RK3288"). Nothing
// where there is none or it is unusable.
std::optional<chip_naming> name_chip_by_last_compatible(std::string_view compatible);

// The name with the part it was named from, unless it ends with it:
// "Qualcomm Snapdragon 835 (MSM8998)", "MediaTek MT8195".
std::string chip_full_name(const chip_naming& chip);

// The debug report's chip text: "Qualcomm Snapdragon 835 (cpuinfo MSM8998)";
// where a correction changed the part, what the machine said and why:
// "Qualcomm Snapdragon 615/616 (cpuinfo MSM8916, 8 present cores)".
std::string chip_debug_text(const chip_naming& chip);

}  // namespace wafertop
