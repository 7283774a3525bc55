#pragma once

#include <cstdint>
#include <optional>

#include "probe/cpu_record.hpp"

namespace wafertop {

// Sizes and existence of L1i, L1d, L2, L3 from leaf 4 (Intel), leaf 0x8000001D
// (AMD with topology extensions) or leaves 0x80000005/6 (older AMD).
std::optional<cache_record> probe_caches(const cpu_record& cpu);

}  // namespace wafertop
