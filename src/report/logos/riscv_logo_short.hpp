#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The lettering RISC-V in heavy capitals drawn as characters: "RISC-" in colour 1 (blue, "$C1"
// opens every row), the V in colour 2 (gold, "$C2" in front of it in its rows), with two blank
// rows above and below.
// 36 columns by 10 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art riscv_logo_short{36, 10,
    "$C1                                    "
    "$C1                                    "
    "$C1MMMMb. MM .dMMMP .dMMMP     $C2MM   MM "
    "$C1MM  MM MM MM'    MM'        $C2MM   MM "
    "$C1MMMMP' MM 'YMMb. MM     MMM $C2'Mb dM' "
    "$C1MM'Mb  MM    'MM MM         $C2 MM MM  "
    "$C1MM 'Mb MM     MM MM.        $C2 'MMM'  "
    "$C1MM  MM MM dMMMP' 'YMMMP     $C2  'M'   "
    "$C1                                    "
    "$C1                                    "};
// clang-format on

}  // namespace wafertop::logos
