#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/platform.hpp"

namespace wafertop {

// A processor as the operating system names it: its processor group (0 on
// Linux) and its number there (on Linux the kernel's CPU number).
struct host_processor {
  uint16_t group = 0;
  std::size_t number = 0;
};

// Starts a thread of the operating system that runs `work`, on processor `on`
// from its first instruction where given and the system lets it (otherwise
// where the system puts it); nothing when the system refuses a thread (a limit
// on threads, no memory for its stack).
std::unique_ptr<joined_thread> start_host_thread(std::function<void()> work,
                                                 std::optional<host_processor> on = std::nullopt);

}  // namespace wafertop
