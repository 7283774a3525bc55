/*
 * Fills one CPUID table per processor through calls that can be chained, then passes the tables
 * and options to a new platform in install().
 */
#include "support/fake_machine.hpp"

#include <memory>

namespace wafertop::test {

// The first character lands in the lowest byte: "Genu" gives 0x756E6547. Positions past the end of
// the text count as zero bytes.
uint32_t pack4(std::string_view text, std::size_t offset) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t at = offset + i;
    const auto byte = at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
    v |= static_cast<uint32_t>(byte) << (8 * i);
  }
  return v;
}

fake_machine& fake_machine::all(uint32_t leaf, uint32_t subleaf, cpuid_regs r) {
  for (auto& cpu : cpus_)
    cpu.set(leaf, subleaf, r);
  return *this;
}

fake_machine& fake_machine::on(std::size_t cpu, uint32_t leaf, uint32_t subleaf, cpuid_regs r) {
  // at() throws for a processor that the constructor did not create.
  cpus_.at(cpu).set(leaf, subleaf, r);
  return *this;
}

fake_machine& fake_machine::vendor(std::string_view vendor12, uint32_t max_std, uint32_t max_ext) {
  // CPUID.0: EBX, EDX, ECX hold the vendor string in that order.
  all(0, 0, {max_std, pack4(vendor12, 0), pack4(vendor12, 8), pack4(vendor12, 4)});
  return all(0x80000000, 0, {max_ext, 0, 0, 0});
}

fake_machine& fake_machine::brand(std::string_view text) {
  for (uint32_t i = 0; i < 3; ++i) {
    // Each leaf carries 16 characters, so 0x80000003 gets characters 16 to 31, four per register.
    const std::size_t base = i * 16;
    all(0x80000002 + i, 0,
        {pack4(text, base), pack4(text, base + 4), pack4(text, base + 8), pack4(text, base + 12)});
  }
  return *this;
}

table_platform& fake_machine::install() const {
  auto p = std::make_unique<table_platform>(cpus_, options_);
  // Taken before the move, which hands over the pointer but leaves the object where it is.
  table_platform& ref = *p;
  install_platform(std::move(p));
  return ref;
}

}  // namespace wafertop::test
