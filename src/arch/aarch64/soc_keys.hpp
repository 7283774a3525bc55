#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The keys by which Linux names a 64-bit ARM system on a chip, and the chip
// each key names.
namespace wafertop {

// Where a key is read.
enum class soc_key_kind : uint8_t {
  compatible,     // a device-tree compatible entry, lower case: "qcom,sm8650"
  hardware,       // the normalised Hardware line of /proc/cpuinfo: "MSM8998", "MT6797T"
  qcom_soc_id,    // a Qualcomm soc device's decimal soc_id: "292"
  soc0_machine,   // a Qualcomm soc device's machine, upper case: "SDM845", "KONA"
  exynos_soc_id,  // a Samsung soc device's soc_id, upper case: "EXYNOS8895", "GS101"
  jep106,         // an SMCCC SoC id, lower-case hex: "jep106:0426:8901"
};

struct soc_key_row {
  soc_key_kind kind;
  std::string_view key;
  std::string_view chip;  // "Qualcomm Snapdragon 835"
  int32_t process_nm;     // -1 unknown
};

// The row of an exact (kind, key); nullptr where the table has none.
const soc_key_row* find_soc_key(soc_key_kind kind, std::string_view key);

// Every row, in the table's order.
std::span<const soc_key_row> soc_key_rows();

// The maker of a chip as printed: its first word ("Qualcomm", "NVIDIA").
std::string_view chip_maker(std::string_view chip);

// The process of a row, nothing where it is not known.
std::optional<int32_t> chip_process(const soc_key_row& row);

}  // namespace wafertop
