#pragma once

#include <cstdint>

namespace wafertop {

// One run of the program on the installed platform; returns the exit status.
// argv may be reordered by the option scanner.
int run_program(int argc, char** argv);

void print_version();
void print_help(const char* program_path);
int32_t longest_option_name();

}  // namespace wafertop
