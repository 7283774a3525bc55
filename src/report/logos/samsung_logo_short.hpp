#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The word SAMSUNG in thin capitals, drawn as characters in colour 1 ("$C1" opens every row), with
// two blank rows above and below.
// 38 columns by 9 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art samsung_logo_short{38, 9,
    "$C1                                      "
    "$C1                                      "
    "$C1 .MMM .MM. M   M .MMM M  M M   M .MMM "
    "$C1 M    M  M MM MM M    M  M MM  M M    "
    "$C1 'MM. MMMM M M M 'MM. M  M M M M M MM "
    "$C1    M M  M M   M    M M  M M  MM M  M "
    "$C1 MMM' M  M M   M MMM' 'MM' M   M 'MMM "
    "$C1                                      "
    "$C1                                      "};
// clang-format on

}  // namespace wafertop::logos
