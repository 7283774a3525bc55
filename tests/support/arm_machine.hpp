#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Made-up AArch64 machines written as dumps for wafertop-replay: the system's
// lines and each processor's block, with helpers for the files of a processor
// directory.
namespace wafertop::test {

struct arm_machine {
  std::vector<std::string> system;             // the lines after "system:"
  std::vector<std::vector<std::string>> cpus;  // block n's lines

  // The dump's text.
  std::string text() const;
  // "  file <path>: <content>" (content escaped as the dump stores it) under system:.
  void system_file(const std::string& path, const std::string& escaped);
  // A file of processor directory cpuK/ in block n (K = n unless the block says otherwise).
  void cpu_file(std::size_t n, const std::string& relative, const std::string& escaped);
  // The same file for every block, "%K" in `escaped` standing for the block's K.
  void every_cpu_file(const std::string& relative, const std::string& escaped);
  // Removes every line that contains `text`.
  void drop_lines(const std::string& text);
};

// n processors of one MIDR (regs/identification/midr_el1), one thread per core,
// one package, with cpuinfo_max_freq in kHz where it is not 0, and per
// processor L1d 64K, L1i 64K, L2 1M, and an L3 of 32M for them all.
arm_machine uniform_arm_machine(std::size_t n, uint32_t midr, uint32_t max_khz);

// "0x%016llX"-style text of a value, as a dump's register rows and the
// kernel's midr_el1 files ("0x00000000414fd0b1") write it.
std::string midr_file_text(uint64_t midr);

// A dump written to a file that is removed with this object.
class dump_file {
 public:
  explicit dump_file(const std::string& text);
  ~dump_file();
  dump_file(const dump_file&) = delete;
  dump_file& operator=(const dump_file&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace wafertop::test
