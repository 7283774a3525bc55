/*
 * Defines the numeric codes for microarchitectures and the record that carries one code with its
 * display name and process size.
 */
#pragma once

#include <cstdint>
#include <string>

// One microarchitecture entry of the signature tables.
namespace wafertop {

// UARCH_PROPERTIES must list its rows in ascending order of these numbers, which a static_assert
// checks, so a new code needs its row at the matching place. A code without a row still compiles,
// but uarch_properties_of then gives it the unknown row: one floating-point unit, with AVX-512
// counted.
enum uarch_code : int32_t {
  UA_UNKNOWN = 0,
  UA_P5 = 1,
  UA_P6 = 2,
  UA_DOTHAN = 3,
  UA_YONAH = 4,
  UA_MEROM = 5,
  UA_PENRYN = 6,
  UA_NEHALEM = 7,
  UA_WESTMERE = 8,
  UA_BONNELL = 9,
  UA_SALTWELL = 10,
  UA_SANDY_BRIDGE = 11,
  UA_SILVERMONT = 12,
  UA_IVY_BRIDGE = 13,
  UA_HASWELL = 14,
  UA_BROADWELL = 15,
  UA_AIRMONT = 16,
  UA_KABY_LAKE = 17,
  UA_COMET_LAKE = 18,
  UA_ROCKET_LAKE = 19,
  UA_AMBER_LAKE = 20,
  UA_WHISKEY_LAKE = 21,
  UA_SKYLAKE = 22,
  UA_CASCADE_LAKE = 23,
  UA_COOPER_LAKE = 24,
  UA_KNIGHTS_LANDING = 25,
  UA_KNIGHTS_MILL = 26,
  UA_GOLDMONT = 27,
  UA_PALM_COVE = 28,
  UA_SUNNY_COVE = 29,
  UA_GOLDMONT_PLUS = 30,
  UA_TREMONT = 31,
  UA_WILLOW_COVE = 32,
  UA_COFFEE_LAKE = 33,
  // 34 is given by no row
  UA_KNIGHTS_FERRY = 35,
  UA_KNIGHTS_CORNER = 36,
  UA_WILLAMETTE = 37,
  UA_NORTHWOOD = 38,
  UA_PRESCOTT = 39,
  UA_CEDAR_MILL = 40,
  UA_ITANIUM2 = 41,
  UA_ICE_LAKE = 42,
  UA_AM486 = 43,
  UA_AM5X86 = 44,
  UA_K6 = 45,
  UA_K7 = 46,
  UA_K8 = 47,
  UA_K10 = 48,
  UA_PUMA_2008 = 49,
  UA_BOBCAT = 50,
  UA_BULLDOZER = 51,
  UA_PILEDRIVER = 52,
  UA_STEAMROLLER = 53,
  UA_EXCAVATOR = 54,
  UA_JAGUAR = 55,
  UA_PUMA_2014 = 56,
  UA_ZEN = 57,
  UA_ZEN_PLUS = 58,
  UA_ZEN2 = 59,
  UA_ZEN3 = 60,
  // Parts released since the codes above.
  UA_ALDER_LAKE = 61,
  UA_RAPTOR_LAKE = 62,
  UA_GRACEMONT = 63,
  UA_SAPPHIRE_RAPIDS = 64,
  UA_EMERALD_RAPIDS = 65,
  UA_METEOR_LAKE = 66,
  UA_ARROW_LAKE = 67,
  UA_LUNAR_LAKE = 68,
  UA_GRANITE_RAPIDS = 69,
  UA_CRESTMONT = 70,
  UA_PANTHER_LAKE = 71,
  UA_CLEARWATER_FOREST = 72,
  UA_ZEN4 = 73,
  UA_ZEN5 = 74,
  UA_ZEN5_HALF = 75,  // Zen 5 with a 256-bit floating-point data path
};

// A default-constructed record is already the unknown entry. The name is a string of its own, so
// the record does not depend on the table row it was filled from.
struct uarch_record {
  uarch_code code = UA_UNKNOWN;
  std::string name = "Unknown";
  int32_t process = -1;  // nanometres; -1 unknown
};

}  // namespace wafertop
