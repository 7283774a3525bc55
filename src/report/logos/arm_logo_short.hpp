#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The lower-case letters a, r and m, rounded, drawn as characters in colour 1
// ("$C1" opens every row), with a blank row above and below.
// 39 columns by 10 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art arm_logo_short{39, 10,
    "$C1                                       "
    "$C1  .dMMb.MMM  MMM.dMM MMM.dMMb. .dMMb.  "
    "$C1 dMP' 'YMMM  MMMMP'  MMMP' 'YMMP' 'YMM "
    "$C1dMP     MMM  MMMP    MMM    MMM    MMM "
    "$C1MMM     MMM  MMM     MMM    MMM    MMM "
    "$C1MMM     MMM  MMM     MMM    MMM    MMM "
    "$C1YMb     MMM  MMM     MMM    MMM    MMM "
    "$C1 YMb. .dMMM  MMM     MMM    MMM    MMM "
    "$C1  'YMMP'MMM  MMM     MMM    MMM    MMM "
    "$C1                                       "};
// clang-format on

}  // namespace wafertop::logos
