#pragma once

#include <string>

// The version line, which names the instruction set the build is for.
namespace wafertop::test {

// "wafertop v0.99 (Linux x86_64 build)\n", or "(Linux aarch64 build)" in a
// build for 64-bit ARM.
std::string version_line();

// `text` with each of its lines that is this build's version line written as
// an x86-64 build writes it, so that outputs recorded by an x86-64 build
// compare byte for byte with those of any build.
std::string as_x86_64_build(std::string text);

}  // namespace wafertop::test
