/*
 * Finds the implementation of the installed platform's architecture by searching a constant table
 * that pairs ids with accessor functions; only the accessor of the chosen row is called.
 */
#include <iterator>

#include "machine/architecture.hpp"

namespace wafertop {

// The implementations, one per folder of src/arch.
const architecture& x86_architecture();
const architecture& aarch64_architecture();
const architecture& riscv64_architecture();

namespace {

struct registered_architecture {
  machine_architecture id;
  const architecture& (*implementation)();
};

// clang-format off
constexpr registered_architecture registry[] = {
    {machine_architecture::x86_64,  x86_architecture},
    {machine_architecture::aarch64, aarch64_architecture},
    {machine_architecture::riscv64, riscv64_architecture},
};
// clang-format on

}  // namespace

const architecture& current_architecture() {
  const machine_architecture id = current_platform().architecture();
  for (const registered_architecture& a : registry)
    if (a.id == id) return a.implementation();
  // An id without a row gets the first one, x86_64, so the order of the table sets the default.
  return std::begin(registry)->implementation();
}

}  // namespace wafertop
