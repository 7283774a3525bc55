#pragma once

#include <functional>
#include <memory>

#include "platform/platform.hpp"

namespace wafertop {

// Starts a thread of the operating system that runs `work`; nothing when the
// system refuses one (a limit on threads, no memory for its stack).
std::unique_ptr<joined_thread> start_host_thread(std::function<void()> work);

}  // namespace wafertop
