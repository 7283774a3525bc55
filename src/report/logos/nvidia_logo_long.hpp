#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The word NVIDIA in heavy capitals of colour-1 cells, with three blank rows above and below.
// "$C1" opens every row, so a style that turns block drawing off still colours the characters.
// 56 columns by 14 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art nvidia_logo_long{56, 14,
    "$C1                                                        "
    "$C1                                                        "
    "$C1                                                        "
    "$C1###     ### ###      ### ### ########   ###     ###     "
    "$C1####    ### ###      ### ### ###   ###  ###    #####    "
    "$C1#####   ###  ###    ###  ### ###    ### ###   ### ###   "
    "$C1### ##  ###  ###    ###  ### ###    ### ###  ###   ###  "
    "$C1###  ## ###   ###  ###   ### ###    ### ### ###     ### "
    "$C1###   #####   ###  ###   ### ###    ### ### ########### "
    "$C1###    ####    ######    ### ###   ###  ### ###     ### "
    "$C1###     ###     ####     ### ########   ### ###     ### "
    "$C1                                                        "
    "$C1                                                        "
    "$C1                                                        "};
// clang-format on

}  // namespace wafertop::logos
