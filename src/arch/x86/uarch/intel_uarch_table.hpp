#pragma once

#include "arch/x86/uarch/uarch_row.hpp"

// Intel signatures; each row's code is declared in uarch_codes.hpp.
// Rows are tried in order and the first match wins: two rows share signatures
// only when the earlier one is an exception inside the later one, as a row
// naming a stepping stands before the row of the same model with any stepping.
namespace wafertop {

// clang-format off
inline constexpr uarch_row INTEL_UARCH_TABLE[] = {
  // EF F   EM  M   S    name               code                process (nm)
    {0, 5,  0,  0,  ANY, "P5",              UA_P5,              800},
    {0, 5,  0,  1,  ANY, "P5",              UA_P5,              800},
    {0, 5,  0,  2,  ANY, "P5",              UA_P5,              -1},
    {0, 5,  0,  3,  ANY, "P5",              UA_P5,              600},
    {0, 5,  0,  4,  ANY, "P5 MMX",          UA_P5,              -1},
    {0, 5,  0,  7,  ANY, "P5 MMX",          UA_P5,              -1},
    {0, 5,  0,  8,  ANY, "P5 MMX",          UA_P5,              250},
    {0, 5,  0,  9,  ANY, "P5 MMX",          UA_P5,              -1},
    {0, 6,  0,  0,  ANY, "P6 Pentium II",   UA_P6,              -1},
    {0, 6,  0,  1,  ANY, "P6 Pentium II",   UA_P6,              -1},
    {0, 6,  0,  2,  ANY, "P6 Pentium II",   UA_P6,              -1},
    {0, 6,  0,  3,  ANY, "P6 Pentium II",   UA_P6,              350},
    {0, 6,  0,  4,  ANY, "P6 Pentium II",   UA_P6,              -1},
    {0, 6,  0,  5,  ANY, "P6 Pentium II",   UA_P6,              250},
    {0, 6,  0,  6,  ANY, "P6 Pentium II",   UA_P6,              -1},
    {0, 6,  0,  7,  ANY, "P6 Pentium III",  UA_P6,              250},
    {0, 6,  0,  8,  ANY, "P6 Pentium III",  UA_P6,              180},
    {0, 6,  0,  9,  ANY, "P6 Pentium M",    UA_P6,              130},
    {0, 6,  0,  10, ANY, "P6 Pentium III",  UA_P6,              180},
    {0, 6,  0,  11, ANY, "P6 Pentium III",  UA_P6,              130},
    {0, 6,  0,  13, ANY, "Dothan",          UA_DOTHAN,          -1},
    {0, 6,  0,  14, ANY, "Yonah",           UA_YONAH,           65},
    {0, 6,  0,  15, ANY, "Merom",           UA_MEROM,           65},
    {0, 6,  1,  5,  ANY, "Dothan",          UA_DOTHAN,          90},
    {0, 6,  1,  6,  ANY, "Merom",           UA_MEROM,           65},
    {0, 6,  1,  7,  ANY, "Penryn",          UA_PENRYN,          45},
    {0, 6,  1,  10, ANY, "Nehalem",         UA_NEHALEM,         45},
    {0, 6,  1,  12, ANY, "Bonnell",         UA_BONNELL,         45},
    {0, 6,  1,  13, ANY, "Penryn",          UA_PENRYN,          45},
    {0, 6,  1,  14, ANY, "Nehalem",         UA_NEHALEM,         45},
    {0, 6,  1,  15, ANY, "Nehalem",         UA_NEHALEM,         45},
    {0, 6,  2,  5,  ANY, "Westmere",        UA_WESTMERE,        32},
    {0, 6,  2,  6,  ANY, "Bonnell",         UA_BONNELL,         45},
    {0, 6,  2,  7,  ANY, "Saltwell",        UA_SALTWELL,        32},
    {0, 6,  2,  10, ANY, "Sandy Bridge",    UA_SANDY_BRIDGE,    32},
    {0, 6,  2,  12, ANY, "Westmere",        UA_WESTMERE,        32},
    {0, 6,  2,  13, ANY, "Sandy Bridge",    UA_SANDY_BRIDGE,    32},
    {0, 6,  2,  14, ANY, "Nehalem",         UA_NEHALEM,         45},
    {0, 6,  2,  15, ANY, "Westmere",        UA_WESTMERE,        32},
    {0, 6,  3,  5,  ANY, "Saltwell",        UA_SALTWELL,        14},
    {0, 6,  3,  6,  ANY, "Saltwell",        UA_SALTWELL,        32},
    {0, 6,  3,  7,  ANY, "Silvermont",      UA_SILVERMONT,      22},
    {0, 6,  3,  10, ANY, "Ivy Bridge",      UA_IVY_BRIDGE,      22},
    {0, 6,  3,  12, ANY, "Haswell",         UA_HASWELL,         22},
    {0, 6,  3,  13, ANY, "Broadwell",       UA_BROADWELL,       14},
    {0, 6,  3,  14, ANY, "Ivy Bridge",      UA_IVY_BRIDGE,      22},
    {0, 6,  3,  15, ANY, "Haswell",         UA_HASWELL,         22},
    {0, 6,  4,  5,  ANY, "Haswell",         UA_HASWELL,         22},
    {0, 6,  4,  6,  ANY, "Haswell",         UA_HASWELL,         22},
    {0, 6,  4,  7,  ANY, "Broadwell",       UA_BROADWELL,       14},
    {0, 6,  4,  10, ANY, "Silvermont",      UA_SILVERMONT,      22},
    {0, 6,  4,  12, ANY, "Airmont",         UA_AIRMONT,         14},
    {0, 6,  4,  13, ANY, "Silvermont",      UA_SILVERMONT,      22},
    {0, 6,  4,  14, 8,   "Kaby Lake",       UA_KABY_LAKE,       14},
    {0, 6,  4,  14, ANY, "Skylake",         UA_SKYLAKE,         14},
    {0, 6,  4,  15, ANY, "Broadwell",       UA_BROADWELL,       14},
    {0, 6,  5,  5,  6,   "Cascade Lake",    UA_CASCADE_LAKE,    14},
    {0, 6,  5,  5,  7,   "Cascade Lake",    UA_CASCADE_LAKE,    14},
    {0, 6,  5,  5,  10,  "Cooper Lake",     UA_COOPER_LAKE,     14},
    {0, 6,  5,  5,  ANY, "Skylake",         UA_SKYLAKE,         14},
    {0, 6,  5,  6,  ANY, "Broadwell",       UA_BROADWELL,       14},
    {0, 6,  5,  7,  ANY, "Knights Landing", UA_KNIGHTS_LANDING, 14},
    {0, 6,  5,  10, ANY, "Silvermont",      UA_SILVERMONT,      22},
    {0, 6,  5,  12, ANY, "Goldmont",        UA_GOLDMONT,        14},
    {0, 6,  5,  13, ANY, "Silvermont",      UA_SILVERMONT,      22},
    {0, 6,  5,  14, 8,   "Kaby Lake",       UA_KABY_LAKE,       14},
    {0, 6,  5,  14, ANY, "Skylake",         UA_SKYLAKE,         14},
    {0, 6,  5,  15, ANY, "Goldmont",        UA_GOLDMONT,        14},
    {0, 6,  6,  6,  ANY, "Palm Cove",       UA_PALM_COVE,       10},
    {0, 6,  6,  10, ANY, "Sunny Cove",      UA_SUNNY_COVE,      10},
    {0, 6,  6,  12, ANY, "Sunny Cove",      UA_SUNNY_COVE,      10},
    {0, 6,  7,  5,  ANY, "Airmont",         UA_AIRMONT,         14},
    {0, 6,  7,  10, ANY, "Goldmont Plus",   UA_GOLDMONT_PLUS,   14},
    {0, 6,  7,  13, ANY, "Sunny Cove",      UA_SUNNY_COVE,      10},
    {0, 6,  7,  14, ANY, "Ice Lake",        UA_ICE_LAKE,        10},
    {0, 6,  8,  5,  ANY, "Knights Mill",    UA_KNIGHTS_MILL,    14},
    {0, 6,  8,  6,  ANY, "Tremont",         UA_TREMONT,         10},
    {0, 6,  8,  10, ANY, "Tremont",         UA_TREMONT,         10},
    {0, 6,  8,  12, ANY, "Willow Cove",     UA_WILLOW_COVE,     10},
    {0, 6,  8,  13, ANY, "Willow Cove",     UA_WILLOW_COVE,     10},
    {0, 6,  8,  14, 9,   "Amber Lake",      UA_AMBER_LAKE,      14},
    {0, 6,  8,  14, 10,  "Kaby Lake",       UA_KABY_LAKE,       14},
    {0, 6,  8,  14, 11,  "Whiskey Lake",    UA_WHISKEY_LAKE,    14},
    {0, 6,  8,  14, 12,  "Comet Lake",      UA_COMET_LAKE,      14},
    {0, 6,  9,  6,  ANY, "Tremont",         UA_TREMONT,         10},
    {0, 6,  9,  12, ANY, "Tremont",         UA_TREMONT,         10},
    {0, 6,  9,  13, ANY, "Sunny Cove",      UA_SUNNY_COVE,      10},
    {0, 6,  9,  14, 9,   "Kaby Lake",       UA_KABY_LAKE,       14},
    {0, 6,  9,  14, 10,  "Coffee Lake",     UA_COFFEE_LAKE,     14},
    {0, 6,  9,  14, 11,  "Coffee Lake",     UA_COFFEE_LAKE,     14},
    {0, 6,  9,  14, 12,  "Coffee Lake",     UA_COFFEE_LAKE,     14},
    {0, 6,  9,  14, 13,  "Coffee Lake",     UA_COFFEE_LAKE,     14},
    {0, 6,  10, 5,  ANY, "Comet Lake",      UA_COMET_LAKE,      14},
    {0, 6,  10, 6,  ANY, "Comet Lake",      UA_COMET_LAKE,      14},
    {0, 6,  10, 7,  ANY, "Rocket Lake",     UA_ROCKET_LAKE,     14},
    {0, 11, 0,  0,  ANY, "Knights Ferry",   UA_KNIGHTS_FERRY,   45},
    {0, 11, 0,  1,  ANY, "Knights Corner",  UA_KNIGHTS_CORNER,  22},
    {0, 15, 0,  0,  ANY, "Willamette",      UA_WILLAMETTE,      180},
    {0, 15, 0,  1,  ANY, "Willamette",      UA_WILLAMETTE,      180},
    {0, 15, 0,  2,  ANY, "Northwood",       UA_NORTHWOOD,       130},
    {0, 15, 0,  3,  ANY, "Prescott",        UA_PRESCOTT,        90},
    {0, 15, 0,  4,  ANY, "Prescott",        UA_PRESCOTT,        90},
    {0, 15, 0,  6,  ANY, "Cedar Mill",      UA_CEDAR_MILL,      65},
    {1, 15, 0,  0,  ANY, "Itanium2",        UA_ITANIUM2,        180},
    {1, 15, 0,  1,  ANY, "Itanium2",        UA_ITANIUM2,        130},
    {1, 15, 0,  2,  ANY, "Itanium2",        UA_ITANIUM2,        130},
    // Alder Lake to Panther Lake and Xeon from Sapphire Rapids on, with the
    // products of each model, after the Linux kernel's list of Intel models,
    // public CPUID dump collections and Intel's product pages. The process is
    // the vendor's node name: Intel 7 is 7, Intel 4 is 4, Intel 3 and TSMC N3B
    // are 3, and Intel 18A (1.8 nm) is written as 2.
  // EF F  EM  M   S    name                 code                  nm       products
    {0, 6, 8,  15, ANY, "Sapphire Rapids",   UA_SAPPHIRE_RAPIDS,   7},   // Xeon 4th gen, Xeon Max
    {0, 6, 9,  7,  ANY, "Alder Lake",        UA_ALDER_LAKE,        7},   // 12th gen S/HX
    {0, 6, 9,  10, ANY, "Alder Lake",        UA_ALDER_LAKE,        7},   // 12th gen P/H/U
    {0, 6, 10, 10, ANY, "Meteor Lake",       UA_METEOR_LAKE,       4},   // Core Ultra 100
    {0, 6, 10, 12, ANY, "Meteor Lake",       UA_METEOR_LAKE,       4},   // Meteor Lake-S
    {0, 6, 10, 13, ANY, "Granite Rapids",    UA_GRANITE_RAPIDS,    3},   // Xeon 6 P-core
    {0, 6, 10, 14, ANY, "Granite Rapids",    UA_GRANITE_RAPIDS,    3},   // Granite Rapids-D SoC
    {0, 6, 10, 15, ANY, "Sierra Forest",     UA_CRESTMONT,         3},   // Xeon 6 E-core
    {0, 6, 11, 5,  ANY, "Arrow Lake",        UA_METEOR_LAKE,       3},   // Core Ultra 200U
    {0, 6, 11, 6,  ANY, "Grand Ridge",       UA_CRESTMONT,         -1},  // Atom edge parts
    {0, 6, 11, 7,  ANY, "Raptor Lake",       UA_RAPTOR_LAKE,       7},   // 13th/14th gen S/HX
    {0, 6, 11, 10, ANY, "Raptor Lake",       UA_RAPTOR_LAKE,       7},   // 13th gen P/H/U
    {0, 6, 11, 13, ANY, "Lunar Lake",        UA_LUNAR_LAKE,        3},   // Core Ultra 200V
    {0, 6, 11, 14, ANY, "Gracemont",         UA_GRACEMONT,         7},   // Alder Lake-N, Twin Lake
    {0, 6, 11, 15, ANY, "Raptor Lake",       UA_RAPTOR_LAKE,       7},   // 13th gen, Alder Lake die
    {0, 6, 12, 5,  ANY, "Arrow Lake",        UA_ARROW_LAKE,        3},   // Core Ultra 200H
    {0, 6, 12, 6,  ANY, "Arrow Lake",        UA_ARROW_LAKE,        3},   // Core Ultra 200S/HX
    {0, 6, 12, 12, ANY, "Panther Lake",      UA_PANTHER_LAKE,      2},   // Core Ultra 300
    {0, 6, 12, 15, ANY, "Emerald Rapids",    UA_EMERALD_RAPIDS,    7},   // Xeon 5th gen
    {0, 6, 13, 5,  ANY, "Wildcat Lake",      UA_PANTHER_LAKE,      2},   // Core 300
    {0, 6, 13, 7,  ANY, "Bartlett Lake",     UA_RAPTOR_LAKE,       7},   // P-core-only socket parts
    {0, 6, 13, 13, ANY, "Clearwater Forest", UA_CLEARWATER_FOREST, 2},   // Xeon 6+
    {0, 6, 14, 5,  ANY, "Panther Lake",      UA_PANTHER_LAKE,      2},   // Panther Lake-R
    // Families 18 and 19 (F 15 with EF 3 and 4), the models the Linux kernel
    // lists before the parts ship; a process not yet announced is unknown.
  // EF F   EM  M   S    name               code                nm       products
    {3, 15, 0,  1,  ANY, "Nova Lake",       UA_NOVA_LAKE,       2},   // desktop
    {3, 15, 0,  3,  ANY, "Nova Lake",       UA_NOVA_LAKE,       2},   // mobile
    {3, 15, 0,  6,  ANY, "Razor Lake",      UA_RAZOR_LAKE,      -1},  // client parts
    {3, 15, 0,  7,  ANY, "Razor Lake",      UA_RAZOR_LAKE,      -1},
    {3, 15, 0,  9,  ANY, "Razor Lake",      UA_RAZOR_LAKE,      -1},
    {3, 15, 0,  10, ANY, "Razor Lake",      UA_RAZOR_LAKE,      -1},
    {4, 15, 0,  1,  ANY, "Diamond Rapids",  UA_DIAMOND_RAPIDS,  2},   // Xeon P-core
    {4, 15, 0,  8,  ANY, "Coral Rapids",    UA_CORAL_RAPIDS,    -1},  // Xeon P-core
};
// clang-format on

}  // namespace wafertop
