#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The lettering RISC-V in heavy capitals: "RISC-" in colour-1 cells (blue), the V in colour-2
// cells (gold), with three blank rows above and below. "$C1" opens every row and "$C2" stands in
// front of the V, so a style that turns block drawing off still colours the characters.
// 54 columns by 14 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art riscv_logo_long{54, 14,
    "$C1                                                      "
    "$C1                                                      "
    "$C1                                                      "
    "$C1########   ###   #######   #######       $C2@@@      @@@ "
    "$C1###   ###  ###  ###       ###            $C2@@@      @@@ "
    "$C1###   ###  ###  ###      ###             $C2 @@@    @@@  "
    "$C1########   ###   ######  ###       ##### $C2 @@@    @@@  "
    "$C1### ###    ###       ### ###             $C2  @@@  @@@   "
    "$C1###  ###   ###       ### ###             $C2  @@@  @@@   "
    "$C1###   ###  ###       ###  ###            $C2   @@@@@@    "
    "$C1###    ### ### #######     #######       $C2    @@@@     "
    "$C1                                                      "
    "$C1                                                      "
    "$C1                                                      "};
// clang-format on

}  // namespace wafertop::logos
