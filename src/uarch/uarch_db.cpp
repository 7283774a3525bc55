#include "uarch/uarch_db.hpp"

// PLACEHOLDER until the signature tables land.
namespace wafertop {
uarch_record identify_uarch(const cpu_record&) { return {}; }
}  // namespace wafertop
