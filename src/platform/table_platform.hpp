#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.hpp"

// A recorded processor: per logical processor, a table (leaf, subleaf) ->
// registers. Serves the replay tool and the unit tests' fake platform alike.
namespace wafertop {

struct cpuid_row {
  uint32_t leaf = 0;
  uint32_t subleaf = 0;
  cpuid_regs regs;
};

// What was recorded of one logical processor's clock besides CPUID: the
// operating system's maximum (kHz, as the system states it) and a measured
// clock (MHz).
struct processor_frequencies {
  std::optional<uint32_t> os_max_khz;
  std::optional<uint32_t> measured_mhz;
  friend bool operator==(const processor_frequencies&, const processor_frequencies&) = default;
};

// The rows of one logical processor; absent rows answer four zeros.
class cpuid_table {
 public:
  cpuid_table() = default;
  // From rows in any order; of rows with the same leaf and subleaf the last wins.
  explicit cpuid_table(std::vector<cpuid_row> rows);

  void set(uint32_t leaf, uint32_t subleaf, cpuid_regs regs);
  cpuid_regs get(uint32_t leaf, uint32_t subleaf) const;
  // The row itself; nothing when the table has none.
  std::optional<cpuid_regs> find(uint32_t leaf, uint32_t subleaf) const;
  std::size_t size() const { return rows_.size(); }

  const processor_frequencies& frequencies() const { return frequencies_; }
  void set_frequencies(const processor_frequencies& f) { frequencies_ = f; }

 private:
  using key = std::pair<uint32_t, uint32_t>;
  std::vector<std::pair<key, cpuid_regs>> rows_;  // sorted by key
  processor_frequencies frequencies_;
};

struct table_platform_options {
  std::optional<terminal_size> terminal;  // none: the size cannot be read
  bool escape_processing = false;
  std::set<int32_t> refused_bindings;
  // Logical processors online in the system; none: as many as there are tables.
  std::optional<int32_t> online_processors;
  // The operating system has switched SMT off.
  bool smt_off = false;
  // When set, every leaf ignores the subleaf (answers its subleaf-0 row), as some
  // hypervisors do.
  bool ignore_subleaf = false;
};

// A CPUID instruction that the table could not answer from a row.
struct absent_query {
  int32_t processor = 0;
  uint32_t leaf = 0;
  uint32_t subleaf = 0;
  friend auto operator<=>(const absent_query&, const absent_query&) = default;
};

class table_platform final : public platform {
 public:
  explicit table_platform(std::vector<cpuid_table> processors, table_platform_options options = {});

  cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) override;
  int32_t logical_processor_count() override;
  int32_t online_processor_count() override;
  bool smt_switched_off() override { return options_.smt_off; }
  bool bind_to_processor(int32_t i) override;
  std::optional<terminal_size> get_terminal_size() override { return options_.terminal; }
  bool enable_escape_processing() override { return options_.escape_processing; }
  // The recorded values of processor i: a recorded measurement stands for the
  // measurement, which never runs on the host here.
  std::optional<uint32_t> os_max_frequency_khz(int32_t i) override;
  std::optional<uint32_t> measure_frequency_mhz(int32_t i) override;

  // What the program asked of the machine.
  uint64_t cpuid_count() const { return cpuid_count_; }
  uint64_t bind_count() const { return bind_count_; }
  int32_t current_processor() const { return current_; }
  uint64_t os_frequency_query_count() const { return os_frequency_queries_; }
  uint64_t measurement_count() const { return measurements_; }
  // Each (processor, leaf, subleaf) asked for that had no row and so answered
  // zeros (with ignore_subleaf, the subleaf is the 0 that was looked up).
  const std::set<absent_query>& absent_queries() const { return absent_; }

 private:
  std::vector<cpuid_table> processors_;
  table_platform_options options_;
  int32_t current_ = 0;
  uint64_t cpuid_count_ = 0;
  uint64_t bind_count_ = 0;
  uint64_t os_frequency_queries_ = 0;
  uint64_t measurements_ = 0;
  std::set<absent_query> absent_;

  const processor_frequencies* frequencies_of(int32_t i) const;
};

}  // namespace wafertop
