#include "platform/smt_state.hpp"

namespace wafertop {

bool smt_active_file_says_off(std::string_view contents) {
  return contents == "0" || contents == "0\n";
}

}  // namespace wafertop
