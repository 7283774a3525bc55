#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The letters A, M and D in colour-2 cells followed by the arrow emblem in
// colour-1 cells. Every row opens with "$C1" and "$C2" stands in front of the
// emblem: the markups colour the characters when the logo is drawn without blocks.
// 62 columns by 19 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art amd_logo_long{62, 19,
    "$C1                                                              "
    "$C1                                                              "
    "$C1                                                              "
    "$C1                                                              "
    "$C1                                                              "
    "$C1                                                              "
    "$C1      @@@     @@@@   @@@@  @@@@@@@@@    $C2##############        "
    "$C1     @@@@@    @@@@@ @@@@@  @@@    @@@   $C2  ############        "
    "$C1    @@@ @@@   @@@ @@@ @@@  @@@     @@@  $C2          ####        "
    "$C1   @@@@@@@@@  @@@  @  @@@  @@@     @@@  $C2  #####   ####        "
    "$C1  @@@     @@@ @@@     @@@  @@@    @@@   $C2  ######  ####        "
    "$C1  @@@     @@@ @@@     @@@  @@@@@@@@@    $C2  ######    ##        "
    "$C1                                                              "
    "$C1                                                              "
    "$C1                                                              "
    "$C1                                                              "
    "$C1                                                              "
    "$C1                                                              "
    "$C1                                                              "};
// clang-format on

}  // namespace wafertop::logos
