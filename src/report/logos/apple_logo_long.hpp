#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The apple in colour-1 cells: the leaf above the dip of its top, the bite out of its right side.
// "$C1" opens every row, so a style that turns block drawing off still colours the characters.
// 31 columns by 15 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art apple_logo_long{31, 15,
    "$C1                  ####         "
    "$C1               ######          "
    "$C1              ####             "
    "$C1     ######    #    ######     "
    "$C1   ########################    "
    "$C1  ##########################   "
    "$C1 ########################      "
    "$C1 ######################        "
    "$C1 #####################         "
    "$C1 ######################        "
    "$C1 ########################      "
    "$C1  ##########################   "
    "$C1   ########################    "
    "$C1    ######################     "
    "$C1      #######    #######       "};
// clang-format on

}  // namespace wafertop::logos
