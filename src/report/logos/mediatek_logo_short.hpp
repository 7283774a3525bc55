#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The letters MEDIATEK in thin capitals, drawn as characters in colour 1 ("$C1" opens every row),
// with two blank rows above and below.
// 38 columns by 9 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art mediatek_logo_short{38, 9,
    "$C1                                      "
    "$C1                                      "
    "$C1 M   M MMMM MMM. M .MM. MMM MMMM M  M "
    "$C1 MM MM M    M  M M M  M  M  M    M M  "
    "$C1 M M M MMM  M  M M MMMM  M  MMM  MM   "
    "$C1 M   M M    M  M M M  M  M  M    M M  "
    "$C1 M   M MMMM MMM' M M  M  M  MMMM M  M "
    "$C1                                      "
    "$C1                                      "};
// clang-format on

}  // namespace wafertop::logos
