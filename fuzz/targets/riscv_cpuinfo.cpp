/*
 * Passes each libFuzzer input on unchanged; returning 0 lets it join the corpus.
 */
#include <cstddef>
#include <cstdint>

#include "harness/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  wafertop::fuzz::fuzz_riscv_cpuinfo(data, size);
  return 0;
}
