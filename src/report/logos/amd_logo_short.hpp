#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The AMD arrow emblem above the letters A, M and D, drawn as characters.
// "$C2" opens the rows of the arrow, "$C1" those of the letters.
// 39 columns by 15 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art amd_logo_short{39, 15,
    "$C2         ##################            "
    "$C2          '################            "
    "$C2                       ####            "
    "$C2           ######.     ####            "
    "$C2           ########.   ####            "
    "$C2           ##########  ####            "
    "$C2           ##########  ####            "
    "$C2           ##########   '##            "
    "$C1                                       "
    "$C1    ###      ####   ####  ########.    "
    "$C1   #####     #####.#####  ###   '###   "
    "$C1  ### ###    ###.###.###  ###     ###  "
    "$C1 #########   ###  #  ###  ###     ###  "
    "$C1###     ###  ###     ###  ###   .###   "
    "$C1###     ###  ###     ###  ########'    "};
// clang-format on

}  // namespace wafertop::logos
