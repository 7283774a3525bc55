#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The word "intel" in the newer lettering, drawn as characters in colour 1.
// 51 columns by 9 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art intel_new_logo_short{51, 9,
    "$C1dNNb                dMM                    dMM     "
    "$C1YNNP                MMM                    MMM     "
    "$C1                    MMM                    MMM     "
    "$C1dMM  MMM.dMMMMb.  MMMMMMMM  .dMMMMMb.      MMM     "
    "$C1MMM  MMMMP'  'YMM   MMM    dMMP'   'YMb    MMM     "
    "$C1MMM  MMM      MMM   MMM    MMMMMMMMMMMM    MMM     "
    "$C1MMM  MMM      MMM   MMM    YMMb            MMM     "
    "$C1MMM  MMM      MMM   YMMb.   'YMMb.  .dMP   YMMb.   "
    "$C1MMM  MMM      MMM    'YMMM    'YMMMMMP'     'YMMM  "};
// clang-format on

}  // namespace wafertop::logos
