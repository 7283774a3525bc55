#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The older Intel emblem: the word "intel" inside an open oval swirl, drawn as
// characters in colour 1.
// 48 columns by 14 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art intel_old_logo_short{48, 14,
    "$C1            ..:::::::::ooooooo::..              "
    "$C1       .:::::.                 .:oooo:.         "
    "$C1    .::.                            .:##o.      "
    "$C1  .:.                                  .###:    "
    "$C1 .:   ##            ##           ##     :###:   "
    "$C1                    ##           ##      o###:  "
    "$C1      ##  ##.o##o. ######  .o##o. ##      o#### "
    "$C1      ##  ###  ##   ##    ##oooo# ##     .##### "
    "$C1      ##  ##   ##   ##    ##:     ##    .o####: "
    "$C1 .    ##  ##   ##   :o##o :o###o: :o#  :o####o  "
    "$C1  ::                                .:o#####o.  "
    "$C1    .:o:.                   .::o#######o:       "
    "$C1       .::ooo::::::::oooo##########o:.          "
    "$C1            ..::ooo#########ooo::..             "};
// clang-format on

}  // namespace wafertop::logos
