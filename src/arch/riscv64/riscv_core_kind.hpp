#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "arch/riscv64/riscv_processor.hpp"
#include "arch/riscv64/riscv_rows.hpp"

// The kinds of core of a 64-bit RISC-V machine and their names. A kind is the
// ids and the uarch text its processors share; the ids alone do not always
// name a core (0x8000000000000007 is SiFive's whole 7 series, and T-Head's
// C906, C910 and C920 all report marchid 0 and mimpid 0).
namespace wafertop {

struct riscv_kind {
  riscv_ids ids;
  std::string uarch;  // the uarch line, else the cpu node's first compatible; "" where none
  friend auto operator<=>(const riscv_kind&, const riscv_kind&) = default;
};

// A processor's kind.
riscv_kind riscv_kind_of(const riscv_processor& p);

// What named a kind.
enum class riscv_naming : uint8_t {
  ids,         // exactly one confirmed row has its triple
  compatible,  // its uarch text is in a row's compatibles
  chip,        // the core of the chip the device tree names
  unknown,
};

struct riscv_core_name {
  const riscv_core_row* row = nullptr;  // nullptr: unknown
  riscv_naming how = riscv_naming::unknown;
};

// Names a kind, in this order: its triple where exactly one confirmed row has
// it; its uarch text through the rows' compatibles (among several, the one
// whose vector is RVV 1.0 exactly where `vector_1_0` says the kernel reports
// it, then the one of its mvendorid: a thead,c920 with RVV 1.0 is the
// C920v2); the core of `chip`'s row; else unknown.
riscv_core_name name_riscv_kind(const riscv_kind& kind, bool vector_1_0,
                                const riscv_chip_row* chip);

// The name as the report prints it: the row's ("SiFive U74") or "Unknown".
std::string_view riscv_core_text(const riscv_core_name& name);

// The name without its maker ("SiFive U74" -> "U74", "Ventana Veyron V1" ->
// "Veyron V1"), as the Cores line labels several kinds.
std::string_view riscv_short_core_name(std::string_view name);

// Whether an unnamed kind is reported as an unknown core: where its maker is
// known. An mvendorid of 0 (emulators, some soft cores) or none is no error.
bool riscv_reports_unknown_core(const riscv_kind& kind, const riscv_core_name& name);

// "Unknown RISC-V core detected: mvendorid 0x489, marchid 0x8000000000000009,
// mimpid 0x0" ("unknown" for an id the kernel did not give).
std::string riscv_unknown_core_text(const riscv_kind& kind);

// The Name line's text: the chip where the device tree names one the table
// has ("StarFive JH7110"); else the largest kind's core ("SiFive U74"); else
// "Unknown". No chip is inferred from core ids (the SpacemiT X60's ids are also
// the Ky X1's).
std::string_view riscv_machine_name(const riscv_chip_row* chip, const riscv_core_name& largest);

// The Technology line's process, in nanometres: the naming chip's, where it is
// certain; nothing otherwise.
std::optional<int32_t> riscv_process_nm(const riscv_chip_row* chip);

}  // namespace wafertop
