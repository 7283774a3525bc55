#pragma once

#include <ostream>

#include "arch/x86/cpu_record.hpp"

// How GoogleTest shows the probe's small records in failure messages.
namespace wafertop {

inline void PrintTo(const core_type_record& t, std::ostream* os) {
  *os << "{type " << int{t.type} << ", " << t.cores << " cores, " << t.threads << " threads, smt "
      << t.smt_supported << ", " << t.max_mhz << " MHz from source " << int{t.max_source} << "}";
}

inline void PrintTo(const cache_size_count& c, std::ostream* os) {
  *os << c.count << " x " << c.size << " bytes";
}

}  // namespace wafertop
