#pragma once

#include <cstdint>
#include <string_view>

#include "arch/riscv64/riscv_rows.hpp"

// The 64-bit RISC-V tables: makers by mvendorid (the JEDEC code, bank b and
// code c giving (b - 1) * 128 + (c & 0x7F)), cores by (mvendorid, marchid,
// mimpid) and by the device-tree compatible of their cpu nodes, and chips by the
// SoC entry of the device tree's root compatible.
//
// RISC-V cores are licensed: a chip maker reports the core vendor's mvendorid
// (StarFive, ESWIN and Tenstorrent report SiFive; Sophgo, Allwinner and Canaan
// report T-Head), so the ids name a core, not a chip.
namespace wafertop {

// clang-format off
inline constexpr riscv_maker_row RISCV_MAKER_TABLE[] = {
  // code   maker as printed
    {0x029, "Microchip"},
    {0x127, "MIPS"},         // 0x722 before the P8700's manual corrected it
    {0x1CF, "Microchip"},    // what the PolarFire SoC prints (bank 4, 0x4F)
    {0x31E, "Andes"},
    {0x489, "SiFive"},
    {0x5B7, "T-Head"},
    {0x61F, "Ventana"},
    {0x710, "SpacemiT"},
    {0x7A1, "Tenstorrent"},
};

// confirmed: the id triple was seen in a capture or is given by the kernel,
// QEMU or LLVM; a row without it is named only by its compatible or its chip.
// ANY_ID: no id, or every mimpid. Compatibles are blank-separated. VLEN in
// bits, -1 where not known. FLOP/cycle: single precision per core at the
// widest path (a fused multiply-add is 2), -1 where nothing is published; est.:
// inferred rather than published.
inline constexpr riscv_core_row RISCV_CORE_TABLE[] = {
  // vendor marchid             mimpid              conf.  compatibles                     microarchitecture      seen in                  vector                VLEN FLOP  est.
    {0x489, 0x8000000000000007, 0x4210427,          true,  "sifive,u74-mc",                "SiFive U74",          "JH7110",                RISCV_NO_VECTOR,      -1,  2,    true},
    {0x489, 0x8000000000000007, 0x20181004,         true,  "sifive,bullet0 sifive,u74-mc", "SiFive U74",          "FU740",                 RISCV_NO_VECTOR,      -1,  2,    true},
    {0x489, 0x8000000000000007, 0x6220425,          true,  "sifive,x280",                  "SiFive X280",         "Tenstorrent Blackhole", RISCV_RVV_1_0,        512, 16,   true},  // a 256-bit datapath
    {0x489, 0x8000000000000008, 0x6220425,          true,  "eswin,eic770x sifive,p550",    "SiFive P550",         "EIC7700X",              RISCV_NO_VECTOR,      -1,  -1,   false},
    {0x1CF, 0x1,                0x0,                true,  "sifive,u54-mc",                "SiFive U54",          "PolarFire SoC",         RISCV_NO_VECTOR,      -1,  2,    true},
    {0x5B7, 0x0,                0x0,                true,  "thead,c906",                   "T-Head C906",         "D1, CV1800B, SG2000",   RISCV_XTHEAD_0_7_1,   128, -1,   false},
    {0x5B7, 0x0,                0x0,                true,  "thead,c910",                   "T-Head C910",         "TH1520",                RISCV_XTHEAD_0_7_1,   128, -1,   false},
    {0x5B7, 0x0,                0x0,                true,  "thead,c920",                   "T-Head C920",         "SG2042",                RISCV_XTHEAD_0_7_1,   128, -1,   false},
    {0x710, 0x8000000058000001, 0x1000000049772200, true,  "spacemit,x60 ky,x60",          "SpacemiT X60",        "K1",                    RISCV_RVV_1_0,        256, 16,   true},  // 0.032 TFLOPS FP32 per core at 2.0 GHz
    {0x710, 0x8000000058000002, 0x33D8A600,         true,  "spacemit,x100",                "SpacemiT X100",       "K3",                    RISCV_RVV_1_0,        256, -1,   false},
    {0x710, 0x8000000041000001, ANY_ID,             true,  "",                             "SpacemiT A60",        "",                      RISCV_VECTOR_UNKNOWN, -1,  -1,   false},
    {0x710, 0x8000000041000002, ANY_ID,             true,  "",                             "SpacemiT A100",       "",                      RISCV_VECTOR_UNKNOWN, -1,  -1,   false},
    {0x61F, 0x8000000000010000, 0x111,              true,  "",                             "Ventana Veyron V1",   "",                      RISCV_NO_VECTOR,      -1,  -1,   false},
    {0x127, 0x8000000000000201, ANY_ID,             true,  "",                             "MIPS P8700",          "",                      RISCV_NO_VECTOR,      -1,  -1,   false},
    {0x489, 0x1,                ANY_ID,             false, "sifive,u54-mc",                "SiFive U54",          "FU540",                 RISCV_NO_VECTOR,      -1,  2,    true},  // marchid from the kernel's CIP-1200 erratum
    {0x489, ANY_ID,             ANY_ID,             false, "sifive,p670",                  "SiFive P670",         "",                      RISCV_RVV_1_0,        128, -1,   false},
    {0x5B7, ANY_ID,             ANY_ID,             false, "thead,c920",                   "T-Head C920v2",       "SG2044",                RISCV_RVV_1_0,        128, -1,   false},
    {0x5B7, ANY_ID,             ANY_ID,             false, "thead,c908",                   "T-Head C908",         "K230",                  RISCV_RVV_1_0,        128, -1,   false},
    {0x7A1, ANY_ID,             ANY_ID,             false, "",                             "Tenstorrent Ascalon", "",                      RISCV_RVV_1_0,        256, -1,   false},
    {0x31E, ANY_ID,             ANY_ID,             false, "",                             "Andes AX45MP",        "Renesas RZ/Five",       RISCV_NO_VECTOR,      -1,  -1,   false},
};

// process_certain: false where the process is one source's or inferred. core:
// the microarchitecture of the chip's application cores, as the core table
// names it (a monitor core such as the JH7110's S7 is not Linux's).
inline constexpr riscv_chip_row RISCV_CHIP_TABLE[] = {
  // SoC compatible           chip as printed            nm  sure   core
    {"starfive,jh7110",       "StarFive JH7110",         28, false, "SiFive U74"},
    {"starfive,jh7100",       "StarFive JH7100",         28, false, "SiFive U74"},
    {"sifive,fu540-c000",     "SiFive FU540",            28, false, "SiFive U54"},
    {"sifive,fu740-c000",     "SiFive FU740",            28, false, "SiFive U74"},
    {"microchip,mpfs",        "Microchip PolarFire SoC", 28, false, "SiFive U54"},
    {"sophgo,sg2042",         "Sophgo SG2042",           12, false, "T-Head C920"},
    {"sophgo,sg2044",         "Sophgo SG2044",           12, false, "T-Head C920v2"},
    {"sophgo,cv1800b",        "Sophgo CV1800B",          -1, false, "T-Head C906"},
    {"sophgo,sg2000",         "Sophgo SG2000",           -1, false, "T-Head C906"},
    {"sophgo,sg2002",         "Sophgo SG2002",           -1, false, "T-Head C906"},
    {"thead,th1520",          "T-Head TH1520",           12, false, "T-Head C910"},
    {"allwinner,sun20i-d1",   "Allwinner D1",            22, false, "T-Head C906"},
    {"eswin,eic7700",         "ESWIN EIC7700X",          12, false, "SiFive P550"},
    {"eswin,eic7x",           "ESWIN EIC7700X",          12, false, "SiFive P550"},  // the HiFive Premier's vendor device tree
    {"spacemit,k1",           "SpacemiT K1",             12, false, "SpacemiT X60"},
    {"spacemit,k3",           "SpacemiT K3",             -1, false, "SpacemiT X100"},
    {"canaan,kendryte-k230",  "Canaan K230",             -1, false, "T-Head C908"},
    {"tenstorrent,blackhole", "Tenstorrent Blackhole",   6,  false, "SiFive X280"},
};
// clang-format on

}  // namespace wafertop
