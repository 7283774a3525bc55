#pragma once

#include "probe/cpu_record.hpp"

namespace wafertop {

// Executes leaf 1 and looks its signature up in the vendor's table.
uarch_record identify_uarch(const cpu_record& cpu);

}  // namespace wafertop
