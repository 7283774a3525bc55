/*
 * Puts a forwarding layer over the host platform and runs the ordinary program on top of it. main
 * installs the layer, run_program yields a status, and finish_output turns that into the exit
 * code.
 */
#include <memory>
#include <optional>
#include <utility>

#include "cli/diagnostics.hpp"
#include "platform/platform.hpp"
#include "run.hpp"

// wafertop on the machine it runs on, every walk over the processors visiting
// them in turn on the one thread: the benchmark's serial pass beside the
// program itself.
namespace {

using namespace wafertop;

// Each override passes its arguments on unchanged and returns the host's answer. A virtual
// function of platform that is not overridden here keeps the base class's behaviour even where the
// host has its own, so a new one needs a line here if the host's answer is wanted.
class in_turn_platform final : public platform {
 public:
  explicit in_turn_platform(std::unique_ptr<platform> host) : host_(std::move(host)) {}

  cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) override { return host_->cpuid(leaf, subleaf); }
  int32_t logical_processor_count() override { return host_->logical_processor_count(); }
  int32_t online_processor_count() override { return host_->online_processor_count(); }
  bool smt_switched_off() override { return host_->smt_switched_off(); }
  bool bind_to_processor(int32_t i) override { return host_->bind_to_processor(i); }
  std::optional<terminal_size> get_terminal_size() override { return host_->get_terminal_size(); }
  bool enable_escape_processing() override { return host_->enable_escape_processing(); }
  std::optional<uint32_t> os_max_frequency_khz(int32_t i) override {
    return host_->os_max_frequency_khz(i);
  }
  std::optional<uint32_t> measure_frequency_mhz(int32_t i) override {
    return host_->measure_frequency_mhz(i);
  }

 private:
  std::unique_ptr<platform> host_;
};

}  // namespace

int main(int argc, char** argv) {
  install_allocation_failure_handler();
  // The wrapper owns the host platform, and its own ownership moves on to install_platform.
  install_platform(std::make_unique<in_turn_platform>(make_host_platform()));
  const int status = run_program(argc, argv);
  return finish_output(status);
}
