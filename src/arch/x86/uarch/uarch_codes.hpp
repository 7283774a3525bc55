#pragma once

// Every microarchitecture code the program knows, each declared once by one
// line of WAFERTOP_UARCH_CODES: the list yields the enumeration (uarch_code,
// uarch_record.hpp) and the table of properties (UARCH_PROPERTIES,
// uarch_properties.hpp). A new microarchitecture is one line here and its rows
// in the signature tables.
//
// The columns: the code; its name; the floating-point units per core of the
// performance cores and of the efficiency cores of a hybrid part (both the same
// on a part with one kind of core); whether AVX-512 counts at full width in the
// peak estimate; whether Intel sells the parts under its newer logo (Rocket
// Lake and every Intel part after it).
//
// The efficiency cores of Alder Lake, Raptor Lake and Meteor Lake have one
// unit, those of Arrow Lake, Lunar Lake, Panther Lake, Nova Lake and Razor Lake
// two. Intel client parts from Alder Lake to Panther Lake do not count AVX-512,
// which Alder Lake reports with early microcode; Nova Lake and Razor Lake
// implement AVX10.2 with 512-bit vectors on every core, so AVX-512 counts there
// wherever leaf 7 reports it. Zen 4 runs 512-bit work as two halves on 256-bit
// units; the mobile Zen 5 parts have a 256-bit data path (UA_ZEN5_HALF), the
// others a full 512-bit one (UA_ZEN5).

// clang-format off
//  code                   name                 FP units  E-core FP  AVX-512  newer Intel logo
#define WAFERTOP_UARCH_CODES(X)                                                                   \
  X(UA_UNKNOWN,            "Unknown",           1,        1,         true,    false)              \
  X(UA_P5,                 "P5",                1,        1,         true,    false)              \
  X(UA_P6,                 "P6",                1,        1,         true,    false)              \
  X(UA_DOTHAN,             "Dothan",            1,        1,         true,    false)              \
  X(UA_YONAH,              "Yonah",             1,        1,         true,    false)              \
  X(UA_MEROM,              "Merom",             1,        1,         true,    false)              \
  X(UA_PENRYN,             "Penryn",            1,        1,         true,    false)              \
  X(UA_NEHALEM,            "Nehalem",           1,        1,         true,    false)              \
  X(UA_WESTMERE,           "Westmere",          1,        1,         true,    false)              \
  X(UA_BONNELL,            "Bonnell",           1,        1,         true,    false)              \
  X(UA_SALTWELL,           "Saltwell",          1,        1,         true,    false)              \
  X(UA_SANDY_BRIDGE,       "Sandy Bridge",      1,        1,         true,    false)              \
  X(UA_SILVERMONT,         "Silvermont",        1,        1,         true,    false)              \
  X(UA_IVY_BRIDGE,         "Ivy Bridge",        1,        1,         true,    false)              \
  X(UA_HASWELL,            "Haswell",           2,        2,         true,    false)              \
  X(UA_BROADWELL,          "Broadwell",         2,        2,         true,    false)              \
  X(UA_AIRMONT,            "Airmont",           1,        1,         true,    false)              \
  X(UA_KABY_LAKE,          "Kaby Lake",         2,        2,         true,    false)              \
  X(UA_COMET_LAKE,         "Comet Lake",        2,        2,         true,    false)              \
  X(UA_ROCKET_LAKE,        "Rocket Lake",       2,        2,         true,    true)               \
  X(UA_AMBER_LAKE,         "Amber Lake",        2,        2,         true,    false)              \
  X(UA_WHISKEY_LAKE,       "Whiskey Lake",      2,        2,         true,    false)              \
  X(UA_SKYLAKE,            "Skylake",           2,        2,         true,    false)              \
  X(UA_CASCADE_LAKE,       "Cascade Lake",      2,        2,         true,    false)              \
  X(UA_COOPER_LAKE,        "Cooper Lake",       1,        1,         true,    false)              \
  X(UA_KNIGHTS_LANDING,    "Knights Landing",   2,        2,         true,    false)              \
  X(UA_KNIGHTS_MILL,       "Knights Mill",      2,        2,         true,    false)              \
  X(UA_GOLDMONT,           "Goldmont",          1,        1,         true,    false)              \
  X(UA_PALM_COVE,          "Palm Cove",         2,        2,         true,    false)              \
  X(UA_SUNNY_COVE,         "Sunny Cove",        1,        1,         true,    false)              \
  X(UA_GOLDMONT_PLUS,      "Goldmont Plus",     1,        1,         true,    false)              \
  X(UA_TREMONT,            "Tremont",           1,        1,         true,    false)              \
  X(UA_WILLOW_COVE,        "Willow Cove",       1,        1,         true,    false)              \
  X(UA_COFFEE_LAKE,        "Coffee Lake",       2,        2,         true,    false)              \
  X(UA_KNIGHTS_FERRY,      "Knights Ferry",     1,        1,         true,    false)              \
  X(UA_KNIGHTS_CORNER,     "Knights Corner",    1,        1,         true,    false)              \
  X(UA_WILLAMETTE,         "Willamette",        1,        1,         true,    false)              \
  X(UA_NORTHWOOD,          "Northwood",         1,        1,         true,    false)              \
  X(UA_PRESCOTT,           "Prescott",          1,        1,         true,    false)              \
  X(UA_CEDAR_MILL,         "Cedar Mill",        1,        1,         true,    false)              \
  X(UA_ITANIUM2,           "Itanium2",          1,        1,         true,    false)              \
  X(UA_ICE_LAKE,           "Ice Lake",          2,        2,         false,   false)              \
  X(UA_AM486,              "Am486",             1,        1,         true,    false)              \
  X(UA_AM5X86,             "Am5x86",            1,        1,         true,    false)              \
  X(UA_K6,                 "K6",                1,        1,         true,    false)              \
  X(UA_K7,                 "K7",                1,        1,         true,    false)              \
  X(UA_K8,                 "K8",                1,        1,         true,    false)              \
  X(UA_K10,                "K10",               1,        1,         true,    false)              \
  X(UA_PUMA_2008,          "Puma 2008",         1,        1,         true,    false)              \
  X(UA_BOBCAT,             "Bobcat",            1,        1,         true,    false)              \
  X(UA_BULLDOZER,          "Bulldozer",         1,        1,         true,    false)              \
  X(UA_PILEDRIVER,         "Piledriver",        1,        1,         true,    false)              \
  X(UA_STEAMROLLER,        "Steamroller",       1,        1,         true,    false)              \
  X(UA_EXCAVATOR,          "Excavator",         1,        1,         true,    false)              \
  X(UA_JAGUAR,             "Jaguar",            1,        1,         true,    false)              \
  X(UA_PUMA_2014,          "Puma 2014",         1,        1,         true,    false)              \
  X(UA_ZEN,                "Zen",               1,        1,         true,    false)              \
  X(UA_ZEN_PLUS,           "Zen+",              1,        1,         true,    false)              \
  X(UA_ZEN2,               "Zen 2",             2,        2,         true,    false)              \
  X(UA_ZEN3,               "Zen 3",             2,        2,         true,    false)              \
  X(UA_ALDER_LAKE,         "Alder Lake",        2,        1,         false,   true)               \
  X(UA_RAPTOR_LAKE,        "Raptor Lake",       2,        1,         false,   true)               \
  X(UA_GRACEMONT,          "Gracemont",         1,        1,         false,   true)               \
  X(UA_SAPPHIRE_RAPIDS,    "Sapphire Rapids",   2,        2,         true,    true)               \
  X(UA_EMERALD_RAPIDS,     "Emerald Rapids",    2,        2,         true,    true)               \
  X(UA_METEOR_LAKE,        "Meteor Lake",       2,        1,         false,   true)               \
  X(UA_ARROW_LAKE,         "Arrow Lake",        2,        2,         false,   true)               \
  X(UA_LUNAR_LAKE,         "Lunar Lake",        2,        2,         false,   true)               \
  X(UA_GRANITE_RAPIDS,     "Granite Rapids",    2,        2,         true,    true)               \
  X(UA_CRESTMONT,          "Crestmont",         1,        1,         false,   true)               \
  X(UA_PANTHER_LAKE,       "Panther Lake",      2,        2,         false,   true)               \
  X(UA_CLEARWATER_FOREST,  "Clearwater Forest", 2,        2,         false,   true)               \
  X(UA_ZEN4,               "Zen 4",             2,        2,         false,   false)              \
  X(UA_ZEN5,               "Zen 5",             2,        2,         true,    false)              \
  X(UA_ZEN5_HALF,          "Zen 5 (256-bit)",   2,        2,         false,   false)              \
  X(UA_NOVA_LAKE,          "Nova Lake",         2,        2,         true,    true)               \
  X(UA_RAZOR_LAKE,         "Razor Lake",        2,        2,         true,    true)               \
  X(UA_DIAMOND_RAPIDS,     "Diamond Rapids",    2,        2,         true,    true)               \
  X(UA_CORAL_RAPIDS,       "Coral Rapids",      2,        2,         true,    true)               \
  X(UA_ZEN6,               "Zen 6",             2,        2,         true,    false)
// clang-format on
