#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The word NVIDIA in heavy capitals, drawn as characters in colour 1 ("$C1" opens every row), with
// two blank rows above and below.
// 38 columns by 10 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art nvidia_logo_short{38, 10,
    "$C1                                      "
    "$C1                                      "
    "$C1MMb  MM MM   MM MM MMMMb.  MM   dMb   "
    "$C1MMMb MM MM   MM MM MM  'Mb MM  dMPMb  "
    "$C1MM'MbMM 'Mb dM' MM MM   MM MM dMP YMb "
    "$C1MM 'MMM  MM MM  MM MM   MM MM MMMMMMM "
    "$C1MM  'MM  'MMM'  MM MM  .MP MM MM   MM "
    "$C1MM   MM   'M'   MM MMMMP'  MM MM   MM "
    "$C1                                      "
    "$C1                                      "};
// clang-format on

}  // namespace wafertop::logos
