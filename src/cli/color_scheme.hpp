#pragma once

#include <array>
#include <cstdint>

namespace wafertop {

struct rgb_color {
  int32_t R = 0;
  int32_t G = 0;
  int32_t B = 0;
  friend bool operator==(const rgb_color&, const rgb_color&) = default;
};

// Art colours 1-3, the label colour, the value colour.
using color_scheme = std::array<rgb_color, 5>;

// A scheme name ("intel", "intel-new", "amd", "ibm", "arm") or five R,G,B
// triples separated by ':'. False after the error was reported.
bool parse_color_scheme(const char* value, color_scheme& scheme);

}  // namespace wafertop
