#pragma once

#include <cstdint>

#include "uarch/uarch_record.hpp"

// What the program knows about each microarchitecture code, one row per code:
// the floating-point units per core (of the performance cores, and of the
// efficiency cores of a hybrid part; both the same on a part with one kind of
// core), whether AVX-512 counts at full width in the peak estimate, and whether
// Intel sells the parts under its newer logo.
namespace wafertop {

struct uarch_properties {
  uarch_code code;
  const char* name;  // the microarchitecture, for readers and tests
  int32_t fp_units;
  int32_t e_core_fp_units;
  bool avx512_in_peak;
  bool new_intel_logo;
};

// clang-format off
inline constexpr uarch_properties UARCH_PROPERTIES[] = {
  // code                   name                 FP units  E-core FP  AVX-512  newer Intel logo
    {UA_UNKNOWN,            "Unknown",           1,        1,         true,    false},
    {UA_P5,                 "P5",                1,        1,         true,    false},
    {UA_P6,                 "P6",                1,        1,         true,    false},
    {UA_DOTHAN,             "Dothan",            1,        1,         true,    false},
    {UA_YONAH,              "Yonah",             1,        1,         true,    false},
    {UA_MEROM,              "Merom",             1,        1,         true,    false},
    {UA_PENRYN,             "Penryn",            1,        1,         true,    false},
    {UA_NEHALEM,            "Nehalem",           1,        1,         true,    false},
    {UA_WESTMERE,           "Westmere",          1,        1,         true,    false},
    {UA_BONNELL,            "Bonnell",           1,        1,         true,    false},
    {UA_SALTWELL,           "Saltwell",          1,        1,         true,    false},
    {UA_SANDY_BRIDGE,       "Sandy Bridge",      1,        1,         true,    false},
    {UA_SILVERMONT,         "Silvermont",        1,        1,         true,    false},
    {UA_IVY_BRIDGE,         "Ivy Bridge",        1,        1,         true,    false},
    {UA_HASWELL,            "Haswell",           2,        2,         true,    false},
    {UA_BROADWELL,          "Broadwell",         2,        2,         true,    false},
    {UA_AIRMONT,            "Airmont",           1,        1,         true,    false},
    {UA_KABY_LAKE,          "Kaby Lake",         2,        2,         true,    false},
    {UA_COMET_LAKE,         "Comet Lake",        2,        2,         true,    false},
    {UA_ROCKET_LAKE,        "Rocket Lake",       2,        2,         true,    true},
    {UA_AMBER_LAKE,         "Amber Lake",        2,        2,         true,    false},
    {UA_WHISKEY_LAKE,       "Whiskey Lake",      2,        2,         true,    false},
    {UA_SKYLAKE,            "Skylake",           2,        2,         true,    false},
    {UA_CASCADE_LAKE,       "Cascade Lake",      2,        2,         true,    false},
    {UA_COOPER_LAKE,        "Cooper Lake",       1,        1,         true,    false},
    {UA_KNIGHTS_LANDING,    "Knights Landing",   2,        2,         true,    false},
    {UA_KNIGHTS_MILL,       "Knights Mill",      2,        2,         true,    false},
    {UA_GOLDMONT,           "Goldmont",          1,        1,         true,    false},
    {UA_PALM_COVE,          "Palm Cove",         2,        2,         true,    false},
    {UA_SUNNY_COVE,         "Sunny Cove",        1,        1,         true,    false},
    {UA_GOLDMONT_PLUS,      "Goldmont Plus",     1,        1,         true,    false},
    {UA_TREMONT,            "Tremont",           1,        1,         true,    false},
    {UA_WILLOW_COVE,        "Willow Cove",       1,        1,         true,    false},
    {UA_COFFEE_LAKE,        "Coffee Lake",       2,        2,         true,    false},
    {UA_KNIGHTS_FERRY,      "Knights Ferry",     1,        1,         true,    false},
    {UA_KNIGHTS_CORNER,     "Knights Corner",    1,        1,         true,    false},
    {UA_WILLAMETTE,         "Willamette",        1,        1,         true,    false},
    {UA_NORTHWOOD,          "Northwood",         1,        1,         true,    false},
    {UA_PRESCOTT,           "Prescott",          1,        1,         true,    false},
    {UA_CEDAR_MILL,         "Cedar Mill",        1,        1,         true,    false},
    {UA_ITANIUM2,           "Itanium2",          1,        1,         true,    false},
    {UA_ICE_LAKE,           "Ice Lake",          2,        2,         false,   false},
    {UA_AM486,              "Am486",             1,        1,         true,    false},
    {UA_AM5X86,             "Am5x86",            1,        1,         true,    false},
    {UA_K6,                 "K6",                1,        1,         true,    false},
    {UA_K7,                 "K7",                1,        1,         true,    false},
    {UA_K8,                 "K8",                1,        1,         true,    false},
    {UA_K10,                "K10",               1,        1,         true,    false},
    {UA_PUMA_2008,          "Puma 2008",         1,        1,         true,    false},
    {UA_BOBCAT,             "Bobcat",            1,        1,         true,    false},
    {UA_BULLDOZER,          "Bulldozer",         1,        1,         true,    false},
    {UA_PILEDRIVER,         "Piledriver",        1,        1,         true,    false},
    {UA_STEAMROLLER,        "Steamroller",       1,        1,         true,    false},
    {UA_EXCAVATOR,          "Excavator",         1,        1,         true,    false},
    {UA_JAGUAR,             "Jaguar",            1,        1,         true,    false},
    {UA_PUMA_2014,          "Puma 2014",         1,        1,         true,    false},
    {UA_ZEN,                "Zen",               1,        1,         true,    false},
    {UA_ZEN_PLUS,           "Zen+",              1,        1,         true,    false},
    {UA_ZEN2,               "Zen 2",             2,        2,         true,    false},
    {UA_ZEN3,               "Zen 3",             2,        2,         true,    false},
    // Parts released since the codes above; every Intel one came out after the
    // 2020 logo. The efficiency cores of Alder Lake, Raptor Lake and Meteor
    // Lake count one unit, those of Arrow Lake, Lunar Lake and Panther Lake
    // two. Client parts do not count AVX-512, which Alder Lake reports with
    // early microcode.
    {UA_ALDER_LAKE,         "Alder Lake",        2,        1,         false,   true},
    {UA_RAPTOR_LAKE,        "Raptor Lake",       2,        1,         false,   true},
    {UA_GRACEMONT,          "Gracemont",         1,        1,         false,   true},
    {UA_SAPPHIRE_RAPIDS,    "Sapphire Rapids",   2,        2,         true,    true},
    {UA_EMERALD_RAPIDS,     "Emerald Rapids",    2,        2,         true,    true},
    {UA_METEOR_LAKE,        "Meteor Lake",       2,        1,         false,   true},
    {UA_ARROW_LAKE,         "Arrow Lake",        2,        2,         false,   true},
    {UA_LUNAR_LAKE,         "Lunar Lake",        2,        2,         false,   true},
    {UA_GRANITE_RAPIDS,     "Granite Rapids",    2,        2,         true,    true},
    {UA_CRESTMONT,          "Crestmont",         1,        1,         false,   true},
    {UA_PANTHER_LAKE,       "Panther Lake",      2,        2,         false,   true},
    {UA_CLEARWATER_FOREST,  "Clearwater Forest", 2,        2,         false,   true},
    // Zen 4 runs 512-bit work as two halves on 256-bit units; the mobile
    // Zen 5 parts have a 256-bit data path, the others a full 512-bit one.
    {UA_ZEN4,               "Zen 4",             2,        2,         false,   false},
    {UA_ZEN5,               "Zen 5",             2,        2,         true,    false},
    {UA_ZEN5_HALF,          "Zen 5 (256-bit)",   2,        2,         false,   false},
};
// clang-format on

// The row of a code; a value outside the enumeration gets the unknown row.
const uarch_properties& uarch_properties_of(uarch_code code);

}  // namespace wafertop
