#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The word Qualcomm, a capital Q and thin lower-case letters, drawn as characters in colour 1
// ("$C1" opens every row), with two blank rows above and below.
// 39 columns by 10 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art qualcomm_logo_short{39, 10,
    "$C1                                       "
    "$C1                                       "
    "$C1.MMM.           M                      "
    "$C1M   M           M                      "
    "$C1M   M M  M .MMM M .MM .MM. MMMM. MMMM. "
    "$C1M   M M  M M  M M M   M  M M M M M M M "
    "$C1M  'M M  M M  M M M   M  M M M M M M M "
    "$C1'MMMb 'MMM 'MMM M 'MM 'MM' M M M M M M "
    "$C1                                       "
    "$C1                                       "};
// clang-format on

}  // namespace wafertop::logos
