#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The rules by which the Hardware line of /proc/cpuinfo, the soc devices and
// the device tree's compatible list name a 64-bit ARM chip, as data. Texts of
// the Hardware line are compared in upper case, compatible entries in lower
// case.
namespace wafertop {

// Hardware lines that name no chip: the whole line, or its first words.
inline constexpr std::string_view HARDWARE_NAMING_NO_CHIP[] = {
    "BCM2835",      // every Raspberry Pi kernel, the Pi 5's included
    "RK30BOARD",    // every Rockchip Android kernel
    "AMLOGIC",      //
    "SUN50IW1P1",   // Allwinner A64 and H5 boards alike
    "SC8830",       // several Spreadtrum chips
    "KHADAS VIM4",  // board names
    "ODROID-GO2",   //
    "FLOUNDER",     //
    "DRAGON",       //
    "FUJI",         //
    "HERRING",      //
};

// What the Hardware line's rules delete before they look for a part.
inline constexpr std::string_view HARDWARE_FLATTENED_TREE = "(FLATTENED DEVICE TREE)";

// The vendor prefixes of Qualcomm Hardware lines, longest first where one
// starts another.
inline constexpr std::string_view QUALCOMM_VENDOR_PREFIXES[] = {
    "QUALCOMM TECHNOLOGIES, INC.",
    "QUALCOMM TECHNOLOGIES, INC",
    "QUALCOM TECHNOLOGIES, INC",  // sic, in some vendor kernels
    "QUALCOMM",
    "QCT",
    "QRD",
    "LGE",
    "PANTECH",
};

// Board words a Qualcomm Hardware line may end with.
inline constexpr std::string_view QUALCOMM_BOARD_WORDS[] = {"MTP", "MAKO", "SKUD"};

// The letters of a Qualcomm part number, which 3 to 5 digits follow. A part of
// a prefix that other makers share (Spreadtrum's SC9832E) is Qualcomm's only
// after a Qualcomm vendor prefix where the table lacks it.
struct qualcomm_prefix_row {
  std::string_view letters;
  bool qualcomm_alone;  // the letters alone say the part is Qualcomm's
};

// clang-format off
inline constexpr qualcomm_prefix_row QUALCOMM_PART_PREFIXES[] = {
  // letters  alone
    {"MSM",    true},
    {"APQ",    true},
    {"SDM",    true},
    {"SDA",    true},
    {"SM",     true},
    {"SC",     false},
    {"QCM",    true},
    {"QCS",    true},
    {"QRB",    true},
    {"X1E",    true},
    {"X1P",    true},
};
// clang-format on

// The bin suffixes kept after a Qualcomm part number, in the order they are
// tried; anything else after the digits is dropped ("MSM8939_BC", "MSM8994V2.1").
struct qualcomm_suffix_row {
  std::string_view suffix;  // kept when the text after the digits starts with it
  bool sc_only;             // kept only after an SC part ("SC8180X", "SC8280XP")
};

// clang-format off
inline constexpr qualcomm_suffix_row QUALCOMM_BIN_SUFFIXES[] = {
  // suffix    SC only
    {"PRO",    false},  // "PRO-AA", "PRO-AB", "PRO-AC" too
    {"SG",     false},
    {"_PLUS",  false},
    {"XP",     true},
    {"X",      true},
    {"P",      false},
};
// clang-format on

// Qualcomm platform codenames: the last word of a Hardware line with a
// Qualcomm vendor prefix and no part number, and only there. The table names
// some; the others (shared by two parts, or not pinned to one) print as they
// are reported.
inline constexpr std::string_view QUALCOMM_CODENAMES[] = {
    "MSMNILE",   "TRINKET", "SDMMAGPIE", "LITO",    "YUPIK",  "KONA",  "WAIPIO",  "CAPE",  "KALAMA",
    "PINEAPPLE", "SUN",     "BENGAL",    "BENGALP", "LAGOON", "ATOLL", "LAHAINA", "HOLI",  "BLAIR",
    "KHAJE",     "PARROT",  "UKEE",      "CROW",    "CLIFFS", "PITTI", "VOLCANO", "CANOE", "HAWI",
    "MAILI",     "ELIZA",   "MAHUA",     "KALAMBO", "ORCHID", "SCUBA",
};

// MediaTek's spellings of a "T" bin suffix.
inline constexpr std::string_view MEDIATEK_TURBO_WORDS[] = {"TURBO", "TRUBO"};

// Samsung Hardware lines: "SAMSUNG" (deleted first), then one of these words
// and the Exynos number.
inline constexpr std::string_view SAMSUNG_HARDWARE_PREFIX = "SAMSUNG";
inline constexpr std::string_view EXYNOS_HARDWARE_WORDS[] = {"EXYNOS", "UNIVERSAL", "SMDK"};

// Words deleted from HiSilicon and Unisoc Hardware lines.
inline constexpr std::string_view HISILICON_HARDWARE_WORDS[] = {"HISILICON", "VENDOR"};
inline constexpr std::string_view UNISOC_HARDWARE_WORDS[] = {"UNISOC", "SPREADTRUM"};

// Xiaomi's one chip, named by a bare word.
inline constexpr std::string_view PINECONE_HARDWARE_WORD = "PINECONE";

// The makers whose parts the rules recognise, as printed before a part the
// table lacks ("MediaTek MT6580").
inline constexpr std::string_view MAKER_QUALCOMM = "Qualcomm";
inline constexpr std::string_view MAKER_MEDIATEK = "MediaTek";
inline constexpr std::string_view MAKER_SAMSUNG = "Samsung";
inline constexpr std::string_view MAKER_HISILICON = "HiSilicon";
inline constexpr std::string_view MAKER_UNISOC = "Unisoc";
inline constexpr std::string_view MAKER_PINECONE = "Pinecone";

// Compatible entries that name no chip: platforms every chip of a maker
// shares, and Qualcomm board types.
inline constexpr std::string_view GENERIC_COMPATIBLES[] = {
    "apple,arm-platform", "samsung,armv8", "samsung,armv9", "qcom,mtp",
    "qcom,qrd",           "qcom,cdp",      "qcom,idp",
};

// Makers whose compatible entries name boards only ("raspberrypi,5-model-b").
inline constexpr std::string_view BOARD_ONLY_COMPATIBLE_MAKERS[] = {"raspberrypi"};

// The maker of Chromebook board entries ("google,spherion-rev3-sku0"), which
// carry a revision or a SKU.
inline constexpr std::string_view CHROMEBOOK_BOARD_MAKER = "google";
inline constexpr std::string_view CHROMEBOOK_BOARD_MARKS[] = {"-rev", "-sku"};

// Vendor kernels that report the wrong member of a family, told apart by the
// number of present cores (0: whatever the count).
struct chip_correction_row {
  std::string_view reported;  // the part as a source reports it, upper case
  uint32_t present_cores;
  std::string_view actual;
};

// clang-format off
inline constexpr chip_correction_row CHIP_CORRECTIONS[] = {
  // reported     cores  actual
    {"MSM8916",    8,    "MSM8939"},
    {"MSM8937",    4,    "MSM8917"},
    {"MSM8996",    8,    "MSM8994"},
    {"EXYNOS7580", 4,    "EXYNOS7578"},
    {"MT6752",     4,    "MT6732"},
    {"RK3288",     6,    "RK3399"},
    {"MSM8216",    0,    "MSM8916"},  // an early name of the MSM8916
};
// clang-format on

// The longest part that names a chip; a longer one is unusable.
inline constexpr std::size_t MAX_CHIP_PART = 24;

// The kernel's compatible properties are a few dozen bytes.
inline constexpr std::size_t MAX_COMPATIBLE_BYTES = 4096;

}  // namespace wafertop
