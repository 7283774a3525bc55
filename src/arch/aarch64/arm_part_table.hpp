/*
 * Constant data that turns what a 64-bit ARM machine reports about itself into printed names,
 * process sizes and FLOP figures. MIDR_EL1 supplies implementer, part and variant: the first picks
 * the maker, the three together the core type. 0x413FD0C1 splits into implementer 0x41, variant 3
 * and part 0xD0C, which gives ARM and Neoverse-N1. Rows for ARM's own cores leave the chip empty
 * and the process -1, so the device-tree makers and the server rows add what such a core cannot
 * tell. A FLOP figure is pipes x lanes x 2: for A64FX, 2 x 16 x 2 = 64.
 */
#pragma once

#include <string_view>

#include "arch/aarch64/arm_parts.hpp"

// The 64-bit ARM tables: makers by MIDR implementer code, core types by
// (implementer, part, variant), chips by device-tree compatible string, and
// servers by SMBIOS processor version. Rows are keyed, not ordered: no two
// rows share a key, and a row for one variant stands beside the row of the
// same part for any variant, which holds for the other variants.
namespace wafertop {

// Ties an implementer code to a maker apart from the part table, so a core whose part number has
// no row there can still be given a maker. Every implementer used in ARM_PART_TABLE and
// ARM_SERVER_TABLE has a row here; keep it so when adding cores of a new maker. The reverse does
// not hold: 0x56 has a maker but no part row. The maker is that of the core, not of the chip
// around it: a core with code 0x41 reads as ARM whoever built the chip. The rows fill the fields
// by position, so the field order is part of the table's format.
struct arm_maker_row {
  // Bits 31 to 24 of MIDR_EL1, so eight bits hold it: (0x481FD010 >> 24) & 0xFF is 0x48,
  // HiSilicon. A part number means nothing without this code: 0xD40 is Neoverse-V1 under 0x41 but
  // Cortex-A76 under 0x48, and 0x001 is Cyclone under 0x61 but A64FX under 0x46. Zero has no row,
  // so an empty register names no maker. A constant above 0xFF in a row does not compile, because
  // braces refuse the narrowing. The type is a character type to C++ streams, so convert it to a
  // wider integer before writing it as a number.
  uint8_t implementer;
  // Printed as it stands, so capitals count. The non-empty chip texts of ARM_PART_TABLE already
  // begin with this name ("Fujitsu A64FX", "Ampere AmpereOne"), so putting the maker in front of
  // one would print it twice. Seven makers also stand in DT_MAKER_TABLE, spelled the same; change
  // both together, or one maker would read differently depending on which source named it. The
  // view points at a string literal, which lives as long as the program, so a copied row stays
  // valid. A string_view promises no closing zero: hand it to a "%s" through a std::string.
  std::string_view name;
};

// clang-format off
inline constexpr arm_maker_row ARM_MAKER_TABLE[] = {
  // code  maker as printed
    {0x41, "ARM"},
    {0x42, "Broadcom"},
    {0x43, "Cavium"},
    {0x46, "Fujitsu"},
    {0x48, "HiSilicon"},
    {0x4E, "NVIDIA"},
    {0x50, "APM"},
    {0x51, "Qualcomm"},
    {0x53, "Samsung"},
    {0x56, "Marvell"},
    {0x61, "Apple"},
    {0x68, "HXT"},
    {0x6D, "Microsoft"},
    {0x70, "Phytium"},
    {0xC0, "Ampere"},
};

// FLOP/cycle: single precision, per core, at the widest vector path (a fused
// multiply-add is 2 per lane); -1 where nothing is published. est.: inferred
// rather than published for that core. Process in nanometres, -1 unknown; a
// licensed ARM core's process is its chip's.
inline constexpr arm_part_row ARM_PART_TABLE[] = {
  // impl  first  last   var  microarchitecture        chip                           nm  FLOP est.
    // ARM
    {0x41, 0xD02, 0xD02, -1, "Cortex-A34",            "",                            -1, -1, false},
    {0x41, 0xD03, 0xD03, -1, "Cortex-A53",            "",                            -1,  8, true},
    {0x41, 0xD04, 0xD04, -1, "Cortex-A35",            "",                            -1, -1, false},
    {0x41, 0xD05, 0xD05, -1, "Cortex-A55",            "",                            -1,  8, false},
    {0x41, 0xD06, 0xD06, -1, "Cortex-A65",            "",                            -1, -1, false},
    {0x41, 0xD07, 0xD07, -1, "Cortex-A57",            "",                            -1,  8, false},
    {0x41, 0xD08, 0xD08, -1, "Cortex-A72",            "",                            -1,  8, true},
    {0x41, 0xD09, 0xD09, -1, "Cortex-A73",            "",                            -1, -1, false},
    {0x41, 0xD0A, 0xD0A, -1, "Cortex-A75",            "",                            -1, -1, false},
    {0x41, 0xD0B, 0xD0B, -1, "Cortex-A76",            "",                            -1, 16, false},
    {0x41, 0xD0C, 0xD0C, -1, "Neoverse-N1",           "",                            -1, 16, false},
    {0x41, 0xD0D, 0xD0D, -1, "Cortex-A77",            "",                            -1, 16, false},
    {0x41, 0xD0E, 0xD0E, -1, "Cortex-A76AE",          "",                            -1, 16, false},
    {0x41, 0xD40, 0xD40, -1, "Neoverse-V1",           "",                            -1, 32, false},
    {0x41, 0xD41, 0xD41, -1, "Cortex-A78",            "",                            -1, 16, false},
    {0x41, 0xD42, 0xD42, -1, "Cortex-A78AE",          "",                            -1, 16, false},
    {0x41, 0xD43, 0xD43, -1, "Cortex-A65AE",          "",                            -1, -1, false},
    {0x41, 0xD44, 0xD44, -1, "Cortex-X1",             "",                            -1, 32, false},
    {0x41, 0xD46, 0xD46, -1, "Cortex-A510",           "",                            -1,  8, true},   // two cores share one vector unit
    {0x41, 0xD47, 0xD47, -1, "Cortex-A710",           "",                            -1, 16, true},
    {0x41, 0xD48, 0xD48, -1, "Cortex-X2",             "",                            -1, 32, false},
    {0x41, 0xD49, 0xD49, -1, "Neoverse-N2",           "",                            -1, 16, false},
    {0x41, 0xD4A, 0xD4A, -1, "Neoverse-E1",           "",                            -1, -1, false},
    {0x41, 0xD4B, 0xD4B, -1, "Cortex-A78C",           "",                            -1, 16, false},
    {0x41, 0xD4C, 0xD4C, -1, "Cortex-X1C",            "",                            -1, 32, false},
    {0x41, 0xD4D, 0xD4D, -1, "Cortex-A715",           "",                            -1, 16, true},
    {0x41, 0xD4E, 0xD4E, -1, "Cortex-X3",             "",                            -1, 32, false},
    {0x41, 0xD4F, 0xD4F, -1, "Neoverse-V2",           "",                            -1, 32, false},
    {0x41, 0xD80, 0xD80, -1, "Cortex-A520",           "",                            -1,  8, true},   // two cores share one vector unit
    {0x41, 0xD81, 0xD81, -1, "Cortex-A720",           "",                            -1, 16, true},
    {0x41, 0xD82, 0xD82, -1, "Cortex-X4",             "",                            -1, 32, true},
    {0x41, 0xD83, 0xD83, -1, "Neoverse-V3AE",         "",                            -1, -1, false},
    {0x41, 0xD84, 0xD84, -1, "Neoverse-V3",           "",                            -1, 32, false},
    {0x41, 0xD85, 0xD85, -1, "Cortex-X925",           "",                            -1, 48, true},   // six 128-bit pipes: an upper bound
    {0x41, 0xD87, 0xD87, -1, "Cortex-A725",           "",                            -1, 16, true},
    {0x41, 0xD88, 0xD88, -1, "Cortex-A520AE",         "",                            -1, -1, false},
    {0x41, 0xD89, 0xD89, -1, "Cortex-A720AE",         "",                            -1, -1, false},
    {0x41, 0xD8A, 0xD8A, -1, "C1-Nano",               "",                            -1, -1, false},
    {0x41, 0xD8B, 0xD8B, -1, "C1-Pro",                "",                            -1, -1, false},
    {0x41, 0xD8C, 0xD8C, -1, "C1-Ultra",              "",                            -1, -1, false},
    {0x41, 0xD8E, 0xD8E, -1, "Neoverse-N3",           "",                            -1, 16, false},
    {0x41, 0xD8F, 0xD8F, -1, "Cortex-A320",           "",                            -1, -1, false},
    {0x41, 0xD90, 0xD90, -1, "C1-Premium",            "",                            -1, -1, false},
    {0x41, 0xD15, 0xD15, -1, "Cortex-R82",            "",                            -1, -1, false},
    // Apple: every part belongs to one chip (an Ultra reads as its Max dies);
    // part 0x000, read by a Linux guest on a Mac, is no part.
    {0x61, 0x022, 0x022, -1, "Icestorm",              "Apple M1",                     5, 16, false},
    {0x61, 0x023, 0x023, -1, "Firestorm",             "Apple M1",                     5, 32, false},
    {0x61, 0x024, 0x024, -1, "Icestorm",              "Apple M1 Pro",                 5, 16, false},
    {0x61, 0x025, 0x025, -1, "Firestorm",             "Apple M1 Pro",                 5, 32, false},
    {0x61, 0x028, 0x028, -1, "Icestorm",              "Apple M1 Max",                 5, 16, false},
    {0x61, 0x029, 0x029, -1, "Firestorm",             "Apple M1 Max",                 5, 32, false},
    {0x61, 0x032, 0x032, -1, "Blizzard",              "Apple M2",                     5, 16, true},
    {0x61, 0x033, 0x033, -1, "Avalanche",             "Apple M2",                     5, 32, true},
    {0x61, 0x034, 0x034, -1, "Blizzard",              "Apple M2 Pro",                 5, 16, true},
    {0x61, 0x035, 0x035, -1, "Avalanche",             "Apple M2 Pro",                 5, 32, true},
    {0x61, 0x038, 0x038, -1, "Blizzard",              "Apple M2 Max",                 5, 16, true},
    {0x61, 0x039, 0x039, -1, "Avalanche",             "Apple M2 Max",                 5, 32, true},
    {0x61, 0x042, 0x042, -1, "Sawtooth",              "Apple M3",                     3, -1, false},
    {0x61, 0x043, 0x043, -1, "Everest",               "Apple M3",                     3, 32, true},
    {0x61, 0x044, 0x044, -1, "Sawtooth",              "Apple M3 Pro",                 3, -1, false},
    {0x61, 0x045, 0x045, -1, "Everest",               "Apple M3 Pro",                 3, 32, true},
    {0x61, 0x048, 0x048, -1, "Sawtooth",              "Apple M3 Max",                 3, -1, false},
    {0x61, 0x049, 0x049, -1, "Everest",               "Apple M3 Max",                 3, 32, true},
    {0x61, 0x052, 0x052, -1, "M4 E-core",             "Apple M4",                     3, -1, false},
    {0x61, 0x053, 0x053, -1, "M4 P-core",             "Apple M4",                     3, 32, true},
    {0x61, 0x020, 0x020, -1, "Icestorm",              "Apple A14",                    5, 16, false},
    {0x61, 0x021, 0x021, -1, "Firestorm",             "Apple A14",                    5, 32, false},
    {0x61, 0x030, 0x030, -1, "Blizzard",              "Apple A15",                    5, -1, false},
    {0x61, 0x031, 0x031, -1, "Avalanche",             "Apple A15",                    5, -1, false},
    {0x61, 0x036, 0x036, -1, "Sawtooth",              "Apple A16",                    4, -1, false},
    {0x61, 0x037, 0x037, -1, "Everest",               "Apple A16",                    4, -1, false},
    {0x61, 0x008, 0x008, -1, "Monsoon",               "Apple A11",                   10, -1, false},
    {0x61, 0x009, 0x009, -1, "Mistral",               "Apple A11",                   10, -1, false},
    {0x61, 0x00B, 0x00B, -1, "Vortex",                "Apple A12",                    7, -1, false},
    {0x61, 0x00C, 0x00C, -1, "Tempest",               "Apple A12",                    7, -1, false},
    {0x61, 0x012, 0x012, -1, "Lightning",             "Apple A13",                    7, -1, false},
    {0x61, 0x013, 0x013, -1, "Thunder",               "Apple A13",                    7, -1, false},
    {0x61, 0x001, 0x001, -1, "Cyclone",               "Apple A7",                    28, -1, false},
    {0x61, 0x002, 0x002, -1, "Typhoon",               "Apple A8",                    20, -1, false},
    {0x61, 0x003, 0x003, -1, "Typhoon",               "Apple A8X",                   20, -1, false},
    {0x61, 0x004, 0x004, -1, "Twister",               "Apple A9",                    -1, -1, false},
    {0x61, 0x005, 0x005, -1, "Twister",               "Apple A9X",                   -1, -1, false},
    // Qualcomm: part 0x001 names a core only with these variants. Later Kryo
    // cores read ARM's own part numbers.
    {0x51, 0x001, 0x001,  1, "Oryon",                 "Qualcomm Snapdragon X",        4, 32, false},
    {0x51, 0x001, 0x001,  2, "Oryon",                 "Qualcomm Snapdragon X",        4, 32, false},
    {0x51, 0x001, 0x001,  3, "Oryon (2nd gen)",       "Qualcomm Snapdragon 8 Elite",  3, -1, false},
    {0x51, 0x001, 0x001,  4, "Oryon (2nd gen)",       "Qualcomm Snapdragon 8 Elite",  3, -1, false},
    {0x51, 0x002, 0x002, -1, "Oryon (3rd gen)",       "",                             3, -1, false},
    {0x51, 0x201, 0x201, -1, "Kryo Silver",           "",                            -1, -1, false},
    {0x51, 0x211, 0x211, -1, "Kryo Silver",           "",                            -1, -1, false},
    {0x51, 0x205, 0x205, -1, "Kryo Gold",             "",                            -1, -1, false},
    {0x51, 0x800, 0x800, -1, "Kryo 2xx Gold",         "",                            -1, -1, false},
    {0x51, 0x801, 0x801, -1, "Kryo 2xx Silver",       "",                            -1, -1, false},
    {0x51, 0x802, 0x802, -1, "Kryo 3xx Gold",         "",                            -1, -1, false},
    {0x51, 0x803, 0x803, -1, "Kryo 3xx Silver",       "",                            -1, -1, false},
    {0x51, 0x804, 0x804, -1, "Kryo 4xx Gold",         "",                            -1, 16, true},   // Cortex-A76 based
    {0x51, 0x805, 0x805, -1, "Kryo 4xx Silver",       "",                            -1,  8, true},   // Cortex-A55 based
    {0x51, 0xC00, 0xC00, -1, "Falkor",                "Qualcomm Centriq 2400",       10, -1, false},
    {0x51, 0xC01, 0xC01, -1, "Saphira",               "",                            -1, -1, false},
    // Broadcom
    {0x42, 0x100, 0x100, -1, "Brahma-B53",            "",                            -1, -1, false},
    {0x42, 0x516, 0x516, -1, "Vulcan",                "",                            -1, -1, false},
    // Cavium
    {0x43, 0x0A0, 0x0A0, -1, "ThunderX",              "",                            28, -1, false},
    {0x43, 0x0A1, 0x0A1, -1, "ThunderX",              "",                            28, -1, false},
    {0x43, 0x0A2, 0x0A2, -1, "ThunderX",              "",                            28, -1, false},
    {0x43, 0x0A3, 0x0A3, -1, "ThunderX",              "",                            28, -1, false},
    {0x43, 0x0AF, 0x0AF, -1, "ThunderX2",             "Cavium ThunderX2",            16, 16, true},
    {0x43, 0x0B0, 0x0B6, -1, "OcteonTX2",             "",                            -1, -1, false},
    {0x43, 0x0B8, 0x0B8, -1, "ThunderX3",             "",                            -1, -1, false},
    // Fujitsu
    {0x46, 0x001, 0x001, -1, "A64FX",                 "Fujitsu A64FX",                7, 64, false},  // SVE, 2 x 512-bit
    {0x46, 0x003, 0x003, -1, "MONAKA",                "Fujitsu MONAKA",               2, -1, false},
    // HiSilicon
    {0x48, 0xD01, 0xD01, -1, "TaiShan v110",          "HiSilicon Kunpeng 920",        7, 16, true},
    {0x48, 0xD02, 0xD02, -1, "TaiShan v120",          "",                            -1, -1, false},
    {0x48, 0xD42, 0xD42, -1, "TaiShan v120 (middle)", "",                            -1, -1, false},
    {0x48, 0xD06, 0xD06, -1, "HIP12",                 "",                            -1, -1, false},
    {0x48, 0xD40, 0xD40, -1, "Cortex-A76",            "",                            -1, 16, false},
    {0x48, 0xD41, 0xD41, -1, "Cortex-A77",            "",                            -1, 16, false},
    // NVIDIA
    {0x4E, 0x000, 0x000, -1, "Denver",                "",                            -1, -1, false},
    {0x4E, 0x003, 0x003, -1, "Denver 2",              "NVIDIA Tegra X2",             16, -1, false},
    {0x4E, 0x004, 0x004, -1, "Carmel",                "NVIDIA Xavier",               12, -1, false},
    {0x4E, 0x010, 0x010, -1, "Olympus",               "NVIDIA Vera",                 -1, -1, false},
    // APM
    {0x50, 0x000, 0x000, -1, "X-Gene",                "",                            -1, -1, false},
    {0x50, 0x000, 0x000,  3, "eMAG",                  "",                            -1, -1, false},
    // Samsung: part 0x001 names a core only with these variants.
    {0x53, 0x001, 0x001,  1, "Exynos M1",             "",                            -1, -1, false},
    {0x53, 0x001, 0x001,  4, "Exynos M2",             "",                            -1, -1, false},
    {0x53, 0x002, 0x002, -1, "Exynos M3",             "",                            -1, -1, false},
    {0x53, 0x003, 0x003, -1, "Exynos M4",             "",                            -1, 24, false},
    {0x53, 0x004, 0x004, -1, "Exynos M5",             "",                            -1, 24, false},
    // HXT
    {0x68, 0x000, 0x000, -1, "Phecda",                "",                            -1, -1, false},
    // Microsoft
    {0x6D, 0xD49, 0xD49, -1, "Neoverse-N2",           "Microsoft Azure Cobalt 100",  -1, 16, false},
    // Phytium
    {0x70, 0x660, 0x660, -1, "FTC660",                "",                            -1, -1, false},
    {0x70, 0x661, 0x661, -1, "FTC661",                "",                            -1, -1, false},
    {0x70, 0x662, 0x662, -1, "FTC662",                "",                            -1, -1, false},
    {0x70, 0x663, 0x663, -1, "FTC663",                "",                            -1, -1, false},
    {0x70, 0x664, 0x664, -1, "FTC664",                "",                            -1, -1, false},
    {0x70, 0x303, 0x303, -1, "FTC310",                "",                            -1, -1, false},
    {0x70, 0x862, 0x862, -1, "FTC862",                "",                            -1, -1, false},
    // Ampere
    {0xC0, 0xAC3, 0xAC3, -1, "Ampere-1",              "Ampere AmpereOne",             5, 16, false},
    {0xC0, 0xAC4, 0xAC4, -1, "Ampere-1A",             "Ampere AmpereOne",             5, 16, false},
    {0xC0, 0xAC5, 0xAC5, -1, "Ampere-1B",             "Ampere AmpereOne",             3, -1, false},
    {0xC0, 0xAC7, 0xAC7, -1, "Ampere-1C",             "",                            -1, -1, false},
};

// Names the maker of the chip, where arm_maker_row names the maker of the core, and the two often
// differ: "brcm,bcm2711" is a Broadcom chip whose Cortex-A72 cores carry ARM's code 0x41. That is
// why the tables stay apart. Rockchip, MediaTek, Amlogic, Allwinner and Unisoc, for instance,
// appear only among these rows, and Cavium, Fujitsu and Ampere only among the implementer codes.
// The list is not complete for device trees at large, so a lookup has to cope with a prefix that
// has no row. No prefix is repeated, so the order of the rows carries no meaning.
struct dt_maker_row {
  // The part of a compatible entry before the comma, without the comma: "rockchip,rk3588" splits
  // into "rockchip" and "rk3588". It has to be compared as a whole word. A bare test for how the
  // entry starts would let the two letters of "ti" accept every longer prefix that begins with
  // them. The rows are in lower case, as device trees write these prefixes, so an exact comparison
  // needs no folding; a new row in capitals would not match such an entry. This is a vendor prefix
  // and not always the maker's name: "sprd" stands for Unisoc and "fsl" for NXP.
  std::string_view prefix;
  // Not a key: "fsl" and "nxp" both give "NXP", so going from a name back to a prefix has two
  // answers there. Both rows are needed, because an entry carries one prefix or the other and each
  // must lead to the same printed maker. The text can hold a blank, as "Texas Instruments" does,
  // so code that takes the first word of a finished chip name as its maker would cut it short.
  // Like the prefix, it views a literal and owns nothing; a row built at run time from a temporary
  // string would be left pointing at freed characters.
  std::string_view name;
};

// The makers of the device tree's "<maker>,<part>" entries.
inline constexpr dt_maker_row DT_MAKER_TABLE[] = {
  // prefix      maker as printed
    {"brcm",      "Broadcom"},
    {"rockchip",  "Rockchip"},
    {"qcom",      "Qualcomm"},
    {"mediatek",  "MediaTek"},
    {"amlogic",   "Amlogic"},
    {"allwinner", "Allwinner"},
    {"nvidia",    "NVIDIA"},
    {"apple",     "Apple"},
    {"samsung",   "Samsung"},
    {"google",    "Google"},
    {"fsl",       "NXP"},
    {"nxp",       "NXP"},
    {"ti",        "Texas Instruments"},
    {"xlnx",      "Xilinx"},
    {"hisilicon", "HiSilicon"},
    {"marvell",   "Marvell"},
    {"sprd",      "Unisoc"},
};

// Servers by the start of their shortened SMBIOS processor version, one row
// for each core type that can be the server's largest.
inline constexpr arm_server_row ARM_SERVER_TABLE[] = {
  // version starts with    impl  part   nm    cores
    {"AWS Graviton2",       0x41, 0xD0C,  7},  // 64 Neoverse-N1, 2.5 GHz
    {"AWS Graviton3",       0x41, 0xD40,  5},  // 64 Neoverse-V1, 2.6 GHz, no cpufreq in the instance
    {"AWS Graviton4",       0x41, 0xD4F, -1},  // 96 Neoverse-V2, 2.8 GHz
    {"NVIDIA Grace",        0x41, 0xD4F,  4},  // 72 Neoverse-V2, 3.44 GHz boost
    {"Ampere Altra",        0x41, 0xD0C,  7},  // 80 (Altra) or 128 (Altra Max) Neoverse-N1
    {"Ampere AmpereOne",    0xC0, 0xAC3,  5},  // Ampere-1
    {"Ampere AmpereOne",    0xC0, 0xAC4,  5},  // Ampere-1A
    {"HUAWEI Kunpeng 920",  0x48, 0xD01,  7},  // TaiShan v110
};
// clang-format on

}  // namespace wafertop
