#pragma once

#include <sched.h>

#include <cstddef>

// CPU sets for the Linux affinity calls.
namespace wafertop {

// A CPU set sized at run time, so machines with more than CPU_SETSIZE CPUs work.
class cpu_set {
 public:
  explicit cpu_set(std::size_t count) : set_(CPU_ALLOC(count)), bytes_(CPU_ALLOC_SIZE(count)) {
    if (set_ != nullptr) CPU_ZERO_S(bytes_, set_);
  }
  ~cpu_set() {
    if (set_ != nullptr) CPU_FREE(set_);
  }
  cpu_set(const cpu_set&) = delete;
  cpu_set& operator=(const cpu_set&) = delete;

  bool valid() const { return set_ != nullptr; }
  std::size_t bytes() const { return bytes_; }
  cpu_set_t* get() { return set_; }
  bool has(std::size_t cpu) const { return CPU_ISSET_S(cpu, bytes_, set_) != 0; }
  void add(std::size_t cpu) { CPU_SET_S(cpu, bytes_, set_); }

 private:
  cpu_set_t* set_;
  std::size_t bytes_;
};

// Calls use(bytes, set) with a set that holds only `cpu` and answers what it
// answers; false when no such set can be made. Below CPU_SETSIZE the set is on
// the stack: binding allocates nothing.
template <typename Use>
bool with_one_cpu(std::size_t cpu, Use&& use) {
  if (cpu < CPU_SETSIZE) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return use(sizeof set, &set);
  }
  cpu_set set(cpu + 1);
  if (!set.valid()) return false;
  set.add(cpu);
  return use(set.bytes(), set.get());
}

}  // namespace wafertop
