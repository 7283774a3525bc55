#pragma once

#include "report/logos/logo_art.hpp"

namespace wafertop::logos {

// The older Intel emblem in cells: every run of colour-1 cells ends in one
// colour-2 cell, a shadow at its right.
// 62 columns by 19 rows, the blank columns at the right included.
// clang-format off
inline constexpr logo_art intel_old_logo_long{62, 19,
    "$C1                    #################@                        "
    "$C1              #######@           ##########@                  "
    "$C1          ###@                             #####@             "
    "$C1       ##@                                      ####@         "
    "$C1     #@                                           ###@        "
    "$C1    #@   ##@              ##@               ##@    ####@      "
    "$C1                          ##@               ##@     ####@     "
    "$C1         ##@  ########@  ########@   ####@  ##@     #####@    "
    "$C1         ##@  ##@   ##@     ##@    ##@   #@ ##@     ######@   "
    "$C1         ##@  ##@   ##@     ##@    #######@ ##@     ######@   "
    "$C1         ##@  ##@   ##@     ##@    ##@      ##@     ######@   "
    "$C1    #@   ##@  ##@   ##@     ##@    ##@   #@ ##@   #######@    "
    "$C1     #@  ##@  ##@   ##@      ###@   ####@    ###@ #######@    "
    "$C1                                               ########@      "
    "$C1      ##@                                   #########@        "
    "$C1        ###@                            ###########@          "
    "$C1          ######@             #################@              "
    "$C1              #############################@                  "
    "$C1                    #################@                        "};
// clang-format on

}  // namespace wafertop::logos
