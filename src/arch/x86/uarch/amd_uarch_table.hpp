#pragma once

#include "arch/x86/uarch/uarch_row.hpp"

// AMD signatures, used for every vendor other than Intel; each row's code is
// declared in uarch_codes.hpp.
// Rows are tried in order and the first match wins: two rows share signatures
// only when the earlier one is an exception inside the later one, as a row
// naming a stepping stands before the row of the same model with any stepping,
// and a row with any model after the rows that name models of its family.
namespace wafertop {

// clang-format off
inline constexpr uarch_row AMD_UARCH_TABLE[] = {
  // EF  F   EM   M    S    name           code            process (nm)
    {0,  4,  0,   3,   ANY, "Am486",       UA_AM486,       -1},
    {0,  4,  0,   7,   ANY, "Am486",       UA_AM486,       -1},
    {0,  4,  0,   8,   ANY, "Am486",       UA_AM486,       -1},
    {0,  4,  0,   9,   ANY, "Am486",       UA_AM486,       -1},
    {0,  4,  ANY, ANY, ANY, "Am5x86",      UA_AM5X86,      -1},
    {0,  5,  0,   6,   ANY, "K6",          UA_K6,          300},
    {0,  5,  0,   7,   ANY, "K6",          UA_K6,          250},
    {0,  5,  0,   13,  ANY, "K6",          UA_K6,          80},
    {0,  5,  ANY, ANY, ANY, "K6",          UA_K6,          -1},
    {0,  6,  0,   1,   ANY, "K7",          UA_K7,          250},
    {0,  6,  0,   2,   ANY, "K7",          UA_K7,          180},
    {0,  6,  ANY, ANY, ANY, "K7",          UA_K7,          -1},
    {0,  15, 0,   4,   8,   "K8",          UA_K8,          130},
    {0,  15, 0,   4,   ANY, "K8",          UA_K8,          130},
    {0,  15, 0,   5,   ANY, "K8",          UA_K8,          130},
    {0,  15, 0,   7,   ANY, "K8",          UA_K8,          130},
    {0,  15, 0,   8,   ANY, "K8",          UA_K8,          130},
    {0,  15, 0,   11,  ANY, "K8",          UA_K8,          130},
    {0,  15, 0,   12,  ANY, "K8",          UA_K8,          130},
    {0,  15, 0,   14,  ANY, "K8",          UA_K8,          130},
    {0,  15, 0,   15,  ANY, "K8",          UA_K8,          130},
    {0,  15, 1,   4,   ANY, "K8",          UA_K8,          90},
    {0,  15, 1,   5,   ANY, "K8",          UA_K8,          90},
    {0,  15, 1,   7,   ANY, "K8",          UA_K8,          90},
    {0,  15, 1,   8,   ANY, "K8",          UA_K8,          90},
    {0,  15, 1,   11,  ANY, "K8",          UA_K8,          90},
    {0,  15, 1,   12,  ANY, "K8",          UA_K8,          90},
    {0,  15, 1,   15,  ANY, "K8",          UA_K8,          90},
    {0,  15, 2,   1,   ANY, "K8",          UA_K8,          90},
    {0,  15, 2,   3,   ANY, "K8",          UA_K8,          90},
    {0,  15, 2,   4,   ANY, "K8",          UA_K8,          90},
    {0,  15, 2,   5,   ANY, "K8",          UA_K8,          90},
    {0,  15, 2,   7,   ANY, "K8",          UA_K8,          90},
    {0,  15, 2,   11,  ANY, "K8",          UA_K8,          90},
    {0,  15, 2,   12,  ANY, "K8",          UA_K8,          90},
    {0,  15, 2,   15,  ANY, "K8",          UA_K8,          90},
    {0,  15, 4,   1,   ANY, "K8",          UA_K8,          90},
    {0,  15, 4,   3,   ANY, "K8",          UA_K8,          90},
    {0,  15, 4,   8,   ANY, "K8",          UA_K8,          90},
    {0,  15, 4,   11,  ANY, "K8",          UA_K8,          90},
    {0,  15, 4,   12,  ANY, "K8",          UA_K8,          90},
    {0,  15, 4,   15,  ANY, "K8",          UA_K8,          90},
    {0,  15, 5,   13,  ANY, "K8",          UA_K8,          90},
    {0,  15, 5,   15,  ANY, "K8",          UA_K8,          90},
    {0,  15, 6,   8,   ANY, "K8",          UA_K8,          65},
    {0,  15, 6,   11,  ANY, "K8",          UA_K8,          65},
    {0,  15, 6,   12,  ANY, "K8",          UA_K8,          65},
    {0,  15, 6,   15,  ANY, "K8",          UA_K8,          65},
    {0,  15, 7,   12,  ANY, "K8",          UA_K8,          65},
    {0,  15, 7,   15,  ANY, "K8",          UA_K8,          65},
    {0,  15, 12,  1,   ANY, "K8",          UA_K8,          90},
    {1,  15, 0,   0,   ANY, "K10",         UA_K10,         65},
    {1,  15, 0,   2,   ANY, "K10",         UA_K10,         65},
    {1,  15, 0,   4,   ANY, "K10",         UA_K10,         45},
    {1,  15, 0,   5,   ANY, "K10",         UA_K10,         45},
    {1,  15, 0,   6,   ANY, "K10",         UA_K10,         45},
    {1,  15, 0,   8,   ANY, "K10",         UA_K10,         45},
    {1,  15, 0,   9,   ANY, "K10",         UA_K10,         45},
    {1,  15, 0,   10,  ANY, "K10",         UA_K10,         45},
    {2,  15, ANY, ANY, ANY, "Puma 2008",   UA_PUMA_2008,   65},
    {3,  15, ANY, ANY, ANY, "K10",         UA_K10,         32},
    {5,  15, ANY, ANY, ANY, "Bobcat",      UA_BOBCAT,      40},
    {6,  15, 0,   0,   ANY, "Bulldozer",   UA_BULLDOZER,   32},
    {6,  15, 0,   1,   ANY, "Bulldozer",   UA_BULLDOZER,   32},
    {6,  15, 0,   2,   ANY, "Piledriver",  UA_PILEDRIVER,  32},
    {6,  15, 1,   0,   ANY, "Piledriver",  UA_PILEDRIVER,  32},
    {6,  15, 1,   3,   ANY, "Piledriver",  UA_PILEDRIVER,  32},
    {6,  15, 3,   0,   ANY, "Steamroller", UA_STEAMROLLER, 28},
    {6,  15, 3,   8,   ANY, "Steamroller", UA_STEAMROLLER, 28},
    {6,  15, 4,   0,   ANY, "Steamroller", UA_STEAMROLLER, 28},
    {6,  15, 6,   0,   ANY, "Excavator",   UA_EXCAVATOR,   28},
    {6,  15, 6,   5,   ANY, "Excavator",   UA_EXCAVATOR,   28},
    {6,  15, 7,   0,   ANY, "Excavator",   UA_EXCAVATOR,   28},
    {7,  15, 0,   0,   ANY, "Jaguar",      UA_JAGUAR,      28},
    {7,  15, 3,   0,   ANY, "Puma 2014",   UA_PUMA_2014,   28},
    {8,  15, 0,   0,   ANY, "Zen",         UA_ZEN,         14},
    {8,  15, 0,   1,   ANY, "Zen",         UA_ZEN,         14},
    {8,  15, 0,   8,   ANY, "Zen+",        UA_ZEN_PLUS,    12},
    {8,  15, 1,   1,   ANY, "Zen",         UA_ZEN,         14},
    {8,  15, 1,   8,   ANY, "Zen+",        UA_ZEN_PLUS,    12},
    {8,  15, 3,   1,   ANY, "Zen 2",       UA_ZEN2,        7},
    {8,  15, 6,   0,   ANY, "Zen 2",       UA_ZEN2,        7},
    {8,  15, 6,   8,   ANY, "Zen 2",       UA_ZEN2,        7},
    {8,  15, 7,   1,   ANY, "Zen 2",       UA_ZEN2,        7},
    {10, 15, 2,   1,   ANY, "Zen 3",       UA_ZEN3,        7},
    {10, 15, 5,   0,   ANY, "Zen 3",       UA_ZEN3,        7},
    // Zen 3 Milan to Zen 5, and further Zen and Zen 2 models, with the
    // products of each model, after the Linux kernel's AMD model lists, public
    // CPUID dump collections and AMD's product pages. "Zen 3+" (Rembrandt) has
    // the code of Zen 3; the Zen 5 parts with a 256-bit data path have a code
    // of their own.
  // EF  F   EM  M   S    name      code          nm       products
    {8,  15, 2,  0,  ANY, "Zen",    UA_ZEN,       14},  // Dali, Pollock
    {8,  15, 4,  7,  ANY, "Zen 2",  UA_ZEN2,      7},   // 4700S desktop kit
    {8,  15, 5,  0,  ANY, "Zen",    UA_ZEN,       14},  // Fenghuang
    {8,  15, 8,  4,  ANY, "Zen 2",  UA_ZEN2,      7},   // 4800S desktop kit
    {8,  15, 9,  0,  ANY, "Zen 2",  UA_ZEN2,      7},   // Van Gogh
    {8,  15, 9,  1,  ANY, "Zen 2",  UA_ZEN2,      6},   // Van Gogh (6 nm)
    {8,  15, 10, 0,  ANY, "Zen 2",  UA_ZEN2,      6},   // Mendocino
    {10, 15, 0,  1,  ANY, "Zen 3",  UA_ZEN3,      7},   // EPYC 7003 Milan
    {10, 15, 0,  8,  ANY, "Zen 3",  UA_ZEN3,      7},   // Threadripper PRO 5000WX
    {10, 15, 1,  1,  ANY, "Zen 4",  UA_ZEN4,      5},   // EPYC 9004 Genoa
    {10, 15, 1,  8,  ANY, "Zen 4",  UA_ZEN4,      5},   // Threadripper 7000
    {10, 15, 4,  4,  ANY, "Zen 3+", UA_ZEN3,      6},   // Rembrandt
    {10, 15, 6,  1,  ANY, "Zen 4",  UA_ZEN4,      5},   // Raphael, Dragon Range
    {10, 15, 7,  4,  ANY, "Zen 4",  UA_ZEN4,      4},   // Phoenix
    {10, 15, 7,  5,  ANY, "Zen 4",  UA_ZEN4,      4},   // Phoenix, Hawk Point
    {10, 15, 7,  8,  ANY, "Zen 4",  UA_ZEN4,      4},   // Phoenix 2
    {10, 15, 7,  12, ANY, "Zen 4",  UA_ZEN4,      4},   // Hawk Point 2
    {10, 15, 10, 0,  ANY, "Zen 4c", UA_ZEN4,      5},   // EPYC 97x4 Bergamo
    {11, 15, 0,  2,  ANY, "Zen 5",  UA_ZEN5,      4},   // EPYC 9005 Turin
    {11, 15, 0,  8,  ANY, "Zen 5",  UA_ZEN5,      4},   // Threadripper 9000
    {11, 15, 1,  1,  ANY, "Zen 5c", UA_ZEN5,      3},   // Turin Dense
    {11, 15, 2,  4,  ANY, "Zen 5",  UA_ZEN5_HALF, 4},   // Strix Point
    {11, 15, 4,  4,  ANY, "Zen 5",  UA_ZEN5,      4},   // Ryzen 9000 Granite Ridge
    {11, 15, 6,  0,  ANY, "Zen 5",  UA_ZEN5_HALF, 4},   // Krackan Point
    {11, 15, 6,  8,  ANY, "Zen 5",  UA_ZEN5_HALF, 4},   // Krackan Point 2
    {11, 15, 7,  0,  ANY, "Zen 5",  UA_ZEN5,      4},   // Strix Halo
    // Zen 6, by the model ranges of the Linux kernel's list before the parts
    // ship; the process is not yet announced.
  // EF  F   EM  M    S    name     code      nm       products
    {11, 15, 5,  ANY, ANY, "Zen 6", UA_ZEN6,  -1},  // models 0x50-0x5F
    {11, 15, 8,  ANY, ANY, "Zen 6", UA_ZEN6,  -1},  // models 0x80-0xAF
    {11, 15, 9,  ANY, ANY, "Zen 6", UA_ZEN6,  -1},
    {11, 15, 10, ANY, ANY, "Zen 6", UA_ZEN6,  -1},
    {11, 15, 12, ANY, ANY, "Zen 6", UA_ZEN6,  -1},  // models 0xC0-0xCF
};
// clang-format on

}  // namespace wafertop
