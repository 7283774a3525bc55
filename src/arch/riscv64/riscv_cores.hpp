#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "arch/riscv64/riscv_rows.hpp"

// Lookups in the 64-bit RISC-V tables of makers, cores and chips.
namespace wafertop {

// The maker of an mvendorid ("SiFive", "T-Head"); nothing for 0 (emulators,
// some soft cores) and for codes the table does not have.
std::optional<std::string_view> riscv_maker_name(uint64_t mvendorid);

// The confirmed rows an id triple matches (a row's ANY_ID mimpid matches every
// mimpid). Several rows share a triple: T-Head's C906, C910 and C920 all
// report marchid 0 and mimpid 0.
std::vector<const riscv_core_row*> riscv_rows_of_ids(uint64_t mvendorid, uint64_t marchid,
                                                     uint64_t mimpid);

// The rows whose compatibles hold `compatible` exactly, in the table's order.
std::vector<const riscv_core_row*> riscv_rows_of_compatible(std::string_view compatible);

// The first row of that name; nullptr where there is none.
const riscv_core_row* riscv_row_named(std::string_view name);

// The chip of a device-tree SoC entry ("spacemit,k1"); nullptr for any other.
const riscv_chip_row* find_riscv_chip(std::string_view compatible);

// Every row, in the tables' order.
std::span<const riscv_maker_row> riscv_maker_rows();
std::span<const riscv_core_row> riscv_core_rows();
std::span<const riscv_chip_row> riscv_chip_rows();

// Whether a row's blank-separated compatibles hold `compatible`.
bool row_has_compatible(const riscv_core_row& row, std::string_view compatible);

}  // namespace wafertop
