#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// An apple, its leaf above the dip of its top and a bite out of its right side, drawn as
// characters in colour 1 ("$C1" opens every row).
// 26 columns by 11 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art apple_logo_short{26, 11,
    "$C1              .dMP        "
    "$C1            .dMP'         "
    "$C1    .dMMMb. 'P' .dMMMb.   "
    "$C1  .dMMMMMMMMMMMMMMMMMMP'  "
    "$C1 dMMMMMMMMMMMMMMMMMMP'    "
    "$C1 MMMMMMMMMMMMMMMMMMM      "
    "$C1 MMMMMMMMMMMMMMMMMMM      "
    "$C1 YMMMMMMMMMMMMMMMMMMb.    "
    "$C1  YMMMMMMMMMMMMMMMMMMMb   "
    "$C1   YMMMMMMMMMMMMMMMMMP    "
    "$C1    'YMMMMP'  'YMMMMP'    "};
// clang-format on

}  // namespace wafertop::logos
