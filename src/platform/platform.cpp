#include "platform/platform.hpp"

#include <utility>

namespace wafertop {
namespace {

std::unique_ptr<platform>& installed() {
  static std::unique_ptr<platform> instance;
  return instance;
}

}  // namespace

platform& current_platform() {
  auto& p = installed();
  if (!p) p = make_host_platform();
  return *p;
}

void install_platform(std::unique_ptr<platform> p) {
  installed() = std::move(p);
}

}  // namespace wafertop
