#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/arm_registers.hpp"
#include "platform/riscv_hwprobe.hpp"

// Everything that touches the machine: what every architecture has (the
// logical processors and the binding to one of them, threads, the terminal,
// the clock, the system's files) and each architecture's register access
// (CPUID on x86-64; MRS, the auxiliary vector and prctl on AArch64;
// riscv_hwprobe, the auxiliary vector and the vlenb CSR on 64-bit RISC-V). The entry
// point installs one implementation (hardware, replayed dump, or a test fake)
// before anything runs.
namespace wafertop {

// The instruction set of the machine the platform describes: the hardware's,
// or that of the recorded dump.
enum class machine_architecture : uint8_t { x86_64 = 0, aarch64 = 1, riscv64 = 2 };

// "x86_64", "aarch64", "riscv64": as JSON and the dumps name it.
constexpr std::string_view architecture_name(machine_architecture a) {
  switch (a) {
    case machine_architecture::aarch64:
      return "aarch64";
    case machine_architecture::riscv64:
      return "riscv64";
    default:
      return "x86_64";
  }
}

struct cpuid_regs {
  uint32_t eax = 0;
  uint32_t ebx = 0;
  uint32_t ecx = 0;
  uint32_t edx = 0;
  friend bool operator==(const cpuid_regs&, const cpuid_regs&) = default;
};

// A thread started for the walk over the processors; destroying it waits for
// the thread to end.
class joined_thread {
 public:
  virtual ~joined_thread() = default;
};

struct terminal_size {
  int32_t width = 0;
  int32_t height = 0;
};

class platform {
 public:
  virtual ~platform() = default;

  // Executes CPUID with EAX = leaf and ECX = subleaf on the current processor.
  virtual cpuid_regs cpuid(uint32_t leaf, uint32_t subleaf) = 0;
  // Logical processors the program may use, numbered 0..n-1.
  virtual int32_t logical_processor_count() = 0;
  // Logical processors online in the whole system, of which the process may be
  // allowed only some (an affinity mask, a cpuset); 0 when it cannot be read.
  virtual int32_t online_processor_count() = 0;
  // Whether the operating system has switched simultaneous multithreading off,
  // leaving one logical processor of each core online while CPUID still
  // describes the cores' threads; false when that is not known.
  virtual bool smt_switched_off() = 0;
  // Restricts the calling thread to processor i (the whole process while it
  // has only that thread); false when refused or out of range.
  virtual bool bind_to_processor(int32_t i) = 0;
  // Whether several threads may each bind themselves and execute CPUID at the
  // same time, each on its own processor: the binding moves the calling thread
  // only, and every call here may come from any thread.
  virtual bool supports_parallel_walk() { return false; }
  // Starts a thread that runs `work`, placed on processor i (numbered as for
  // bind_to_processor) from its start where the system allows, so that its
  // first binding there moves nothing; nothing when no thread can be started.
  virtual std::unique_ptr<joined_thread> start_thread(std::function<void()> /*work*/,
                                                      int32_t /*i*/) {
    return nullptr;
  }
  // The visible size of the terminal on standard output, if it can be read.
  virtual std::optional<terminal_size> get_terminal_size() = 0;
  // Switches escape-sequence processing on where that is needed and says whether
  // standard output now interprets escape sequences.
  virtual bool enable_escape_processing() = 0;

  // The highest clock the operating system gives for processor i (numbered as
  // for bind_to_processor), in kHz as the system states it; nothing when it
  // gives none that is the hardware's maximum, or i is out of range. Reads
  // files only: the process is not moved.
  virtual std::optional<uint32_t> os_max_frequency_khz(int32_t /*i*/) { return std::nullopt; }
  // The highest clock processor i reaches under a chain of dependent integer
  // additions, in MHz, taking about 70 ms of busy work on the host. The caller
  // has bound the process to processor i already: the measurement runs where
  // the process runs and does not move it. Nothing when no clock can be measured
  // (or recorded, on a replayed machine), or i is out of range.
  virtual std::optional<uint32_t> measure_frequency_mhz(int32_t /*i*/) { return std::nullopt; }

  // Which architecture's register access this platform answers.
  virtual machine_architecture architecture() { return machine_architecture::x86_64; }

  // The system's files (procfs, sysfs, the device tree), by absolute path: the
  // file's bytes, read whole up to a bound; nothing when it is absent,
  // unreadable or a directory. The hardware reads them under a root that tests
  // may move; a replayed dump answers from its file lines.
  virtual std::optional<std::string> read_system_file(std::string_view /*path*/) {
    return std::nullopt;
  }
  // The system's CPU number (the K of /sys/devices/system/cpu/cpuK) of
  // processor i, numbered as for bind_to_processor; nothing when i is out of
  // range.
  virtual std::optional<std::size_t> system_cpu_id(int32_t /*i*/) { return std::nullopt; }

  // AArch64. The register read with MRS on the processor the calling thread
  // runs on; nothing where it cannot be read (no HWCAP_CPUID, or a replayed
  // dump without that row).
  virtual std::optional<uint64_t> read_arm_register(arm_register /*r*/) { return std::nullopt; }
  // AT_HWCAP and AT_HWCAP2; nothing where they are not known.
  virtual std::optional<arm_hwcaps> hwcaps() { return std::nullopt; }
  // The SVE and SME vector lengths a program gets by default, in bytes
  // (prctl PR_SVE_GET_VL, PR_SME_GET_VL); nothing where there is none.
  virtual std::optional<uint32_t> sve_vector_length() { return std::nullopt; }
  virtual std::optional<uint32_t> sme_vector_length() { return std::nullopt; }
  // The processor version of the first SMBIOS type 4 record, as the table
  // holds it; nothing where the table cannot be read or has no such record.
  virtual std::optional<std::string> smbios_processor_version() { return std::nullopt; }

  // 64-bit RISC-V. What riscv_hwprobe answers for processor i (numbered as for
  // bind_to_processor), asked about that processor alone: the process is not
  // moved. Nothing where the call fails (kernels before 6.4, the emulator) or i
  // is out of range.
  virtual std::optional<riscv_hwprobe_values> riscv_hwprobe(int32_t /*i*/) { return std::nullopt; }
  // AT_HWCAP: bit (letter - 'a') for each single-letter extension every
  // processor has; nothing where it is not known.
  virtual std::optional<uint64_t> riscv_hwcap() { return std::nullopt; }
  // The vlenb CSR (VLEN / 8), read once, the first time it is asked, on the
  // processor the program runs on (Linux keeps one vlenb for the system);
  // nothing where the read faults. The caller asks only where the system
  // reports vector 1.0: the read faults on any other machine.
  virtual std::optional<uint64_t> riscv_vlenb() { return std::nullopt; }
};

// The installed platform. Installing replaces (and destroys) the previous one;
// using the machine before anything is installed ends the process (abort).
platform& current_platform();
void install_platform(std::unique_ptr<platform> p);
// Installs `p` as install_platform does and hands back the platform it replaces.
std::unique_ptr<platform> replace_platform(std::unique_ptr<platform> p);

// CPUID answers the same inputs the same way on one logical processor, so the
// answers already given are kept until the thread moves: emptied when a
// platform is installed and whenever the thread is bound to a processor.
class cpuid_answers {
 public:
  const cpuid_regs* find(uint32_t leaf, uint32_t subleaf) const;
  void keep(uint32_t leaf, uint32_t subleaf, const cpuid_regs& regs);
  void forget() { answers_.clear(); }

 private:
  static uint64_t key(uint32_t leaf, uint32_t subleaf) {
    return (static_cast<uint64_t>(leaf) << 32) | subleaf;
  }
  // Sorted by key. The answers of one processor are a few hundred at most and
  // mostly asked in increasing order, so this stays flat: no allocation per
  // answer, and the capacity is kept from one processor to the next.
  std::vector<std::pair<uint64_t, cpuid_regs>> answers_;
};
// The calling thread's answers: the process's own, or those a walk's thread
// keeps for the processor it visits.
cpuid_answers& current_cpuid_answers();

// While it lives, the calling thread's answers are `answers`.
class cpuid_answers_scope {
 public:
  explicit cpuid_answers_scope(cpuid_answers& answers);
  ~cpuid_answers_scope();
  cpuid_answers_scope(const cpuid_answers_scope&) = delete;
  cpuid_answers_scope& operator=(const cpuid_answers_scope&) = delete;

 private:
  cpuid_answers* previous_;
};

// Makes the machine this program runs on the platform (Linux or Windows build).
std::unique_ptr<platform> make_host_platform();

}  // namespace wafertop
