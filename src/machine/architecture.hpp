#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "cli/probe_options.hpp"
#include "machine/facts.hpp"
#include "platform/platform.hpp"

// What an architecture gives the run sequence: its probe from the platform to
// the machine's facts, its debug report and its raw dump. Each architecture
// implements it in its own folder (src/arch/NAME/) and registers it once in
// architectures.cpp; the run sequence takes the one the platform answers.
namespace wafertop {

// What an architecture's probe found, made into the machine's facts when the
// output first asks (so that what an output reads before, the terminal's
// size, reports its diagnostics first, and the tables' own reports follow).
class probed_machine {
 public:
  virtual ~probed_machine() = default;
  virtual machine_facts facts() const = 0;
};

// A probe's record and the function that makes its facts.
template <typename Record>
class probed_record final : public probed_machine {
 public:
  probed_record(Record record, machine_facts (*make)(const Record&))
      : record_(std::move(record)), make_(make) {}
  machine_facts facts() const override { return make_(record_); }

 private:
  Record record_;
  machine_facts (*make_)(const Record&);
};

class architecture {
 public:
  virtual ~architecture() = default;

  // What the report and JSON need; nothing after an error that ends the run
  // (already reported).
  virtual std::unique_ptr<probed_machine> probe(const probe_options& options) const = 0;
  // The debug report: what it needs probed, then `header` (the version line)
  // and the report; nothing on standard output after an error that ends the
  // run. The exit status.
  virtual int print_debug_report(const probe_options& options, void (*header)()) const = 0;
  // The raw dump, the same way.
  virtual int print_raw_dump(const probe_options& options, void (*header)()) const = 0;
};

// The architecture of the installed platform (the hardware's, or the replayed
// dump's).
const architecture& current_architecture();

}  // namespace wafertop
