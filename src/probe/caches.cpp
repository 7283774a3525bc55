#include "probe/caches.hpp"

// PLACEHOLDER until cache detection lands.
namespace wafertop {
std::optional<cache_record> probe_caches(const cpu_record&) {
  return cache_record{};
}
}  // namespace wafertop
