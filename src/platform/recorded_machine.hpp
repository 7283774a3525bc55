#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/arm_registers.hpp"
#include "platform/platform.hpp"
#include "platform/riscv_hwprobe.hpp"

// A recorded machine: what a dump holds and what the raw dump writes. Per
// logical processor the register rows of its architecture, its clocks and the
// files of its own sysfs directory; for the whole system its files and the
// facts the kernel gives besides them (hwcaps, vector lengths, the SMBIOS
// processor version). The replay answers the program from it.
namespace wafertop {

struct cpuid_row {
  uint32_t leaf = 0;
  uint32_t subleaf = 0;
  cpuid_regs regs;
};

// The CPUID rows of one logical processor; absent rows answer four zeros.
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
  // Every row, in ascending (leaf, subleaf).
  std::vector<cpuid_row> rows() const;
  friend bool operator==(const cpuid_table&, const cpuid_table&) = default;

 private:
  using key = std::pair<uint32_t, uint32_t>;
  std::vector<std::pair<key, cpuid_regs>> rows_;  // sorted by key
};

// What was recorded of one logical processor's clock besides its registers:
// the operating system's maximum (kHz, as the system states it) and a
// measured clock (MHz).
struct processor_frequencies {
  std::optional<uint32_t> os_max_khz;
  std::optional<uint32_t> measured_mhz;
  friend bool operator==(const processor_frequencies&, const processor_frequencies&) = default;
};

// Files by path, each with its bytes as read (a dump's file line stands for its
// content and one final newline), in byte order of their paths. The paths and
// bytes of one table are kept in one buffer: a machine of thousands of
// processors with some 25 files each is walked, written and freed as fast as
// its bytes allow, not one allocation at a time.
class recorded_files {
 public:
  // A file as the table holds it; valid until the table changes.
  struct file {
    std::string_view first;   // the path
    std::string_view second;  // the bytes
  };
  class const_iterator {
   public:
    using value_type = file;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    file operator*() const { return table_->at(i_); }
    // `it->first`, `it->second`
    struct arrow {
      file f;
      const file* operator->() const { return &f; }
    };
    arrow operator->() const { return {**this}; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;

   private:
    friend class recorded_files;
    const_iterator(const recorded_files* table, std::size_t i) : table_(table), i_(i) {}
    const recorded_files* table_ = nullptr;
    std::size_t i_ = 0;
  };

  recorded_files() = default;
  // Of files with the same path the first is kept.
  recorded_files(std::initializer_list<std::pair<std::string_view, std::string_view>> files);

  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, index_.size()}; }
  std::size_t size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }
  const_iterator find(std::string_view path) const;
  std::size_t count(std::string_view path) const { return find(path) != end() ? 1 : 0; }
  // Adds a file whose path is not there yet (false when it is), where its
  // path sorts: at once when it sorts after every path there.
  bool emplace(std::string_view path, std::string_view bytes);
  void clear();
  friend bool operator==(const recorded_files& a, const recorded_files& b);

 private:
  struct entry {
    std::size_t path_at;
    std::size_t path_size;
    std::size_t bytes_at;
    std::size_t bytes_size;
  };
  file at(std::size_t i) const;
  std::string_view path_of(const entry& e) const { return {text_.data() + e.path_at, e.path_size}; }
  std::size_t lower_bound(std::string_view path) const;

  std::string text_;          // every path and every file's bytes, as added
  std::vector<entry> index_;  // in byte order of the paths
};

using arm_register_values = std::array<std::optional<uint64_t>, ARM_REGISTER_COUNT>;

struct recorded_processor {
  // K of its /sys/devices/system/cpu/cpuK/ files; its number where it has none.
  std::size_t system_cpu = 0;
  cpuid_table cpuid;                     // x86-64
  arm_register_values arm_registers{};   // AArch64: a register absent was not readable
  riscv_hwprobe_values riscv_hwprobe{};  // riscv64: a key absent was not answered
  std::optional<uint64_t> riscv_vlenb;   // riscv64: vlenb where it was read
  processor_frequencies clocks;
  recorded_files files;  // those under its own /sys/devices/system/cpu/cpuK/
  friend bool operator==(const recorded_processor&, const recorded_processor&) = default;
};

struct recorded_machine {
  machine_architecture architecture = machine_architecture::x86_64;
  std::vector<recorded_processor> processors;  // logical processor n is processors[n]
  recorded_files system_files;                 // every other file
  std::optional<arm_hwcaps> hwcaps;
  std::optional<uint32_t> sve_vl_bytes;
  std::optional<uint32_t> sme_vl_bytes;
  std::optional<std::string> smbios_processor_version;  // as the table holds it
  friend bool operator==(const recorded_machine&, const recorded_machine&) = default;
};

// A machine of x86 processors with these CPUID rows and nothing else.
recorded_machine x86_machine(std::vector<cpuid_table> processors);

}  // namespace wafertop
