#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The lower-case letters a, r and m, rounded, in colour-1 cells, with two blank
// rows above and below. "$C1" opens every row, so a style that turns block
// drawing off still colours the characters.
// 58 columns by 14 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art arm_logo_long{58, 14,
    "$C1                                                          "
    "$C1                                                          "
    "$C1    ######   ####  ####   ####  ##########    ######      "
    "$C1  ########## ####  #### ######  ######################    "
    "$C1 ####    ########  #######      #####    ######    ####   "
    "$C1####      #######  ######       ####      ####      ####  "
    "$C1####      #######  #####        ####      ####      ####  "
    "$C1####      #######  ####         ####      ####      ####  "
    "$C1####      #######  ####         ####      ####      ####  "
    "$C1 ####    ########  ####         ####      ####      ####  "
    "$C1  ########## ####  ####         ####      ####      ####  "
    "$C1    ######   ####  ####         ####      ####      ####  "
    "$C1                                                          "
    "$C1                                                          "};
// clang-format on

}  // namespace wafertop::logos
