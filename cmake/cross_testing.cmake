# GoogleTest, and what the tests need to run the programs where the build is
# for another machine (the `aarch64` preset runs everything under qemu-aarch64).
#
# A cross build compiles GoogleTest for the target from Debian's sources
# (/usr/src/googletest, the googletest package that libgtest-dev brings); a
# native build uses the installed library.
set(WAFERTOP_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for the target in a cross build")
if(CMAKE_CROSSCOMPILING)
  if(NOT EXISTS ${WAFERTOP_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "a cross build needs GoogleTest's sources in ${WAFERTOP_GTEST_SOURCE_DIR} "
                        "(Debian: googletest), or set WAFERTOP_GTEST_SOURCE_DIR")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${WAFERTOP_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GCC 12 warns about a copy in its own string code that GoogleTest inlines.
  target_compile_options(gtest PRIVATE -Wno-restrict)
else()
  find_package(GTest REQUIRED)
endif()

# WAFERTOP_EMULATOR: the command that runs the target's programs here (empty
# for a native build), as a CMake list. WAFERTOP_EMULATOR_ARGS: the same as a
# C++ initializer list of string literals, for the tests that start programs.
set(WAFERTOP_EMULATOR "")
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(WAFERTOP_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
set(WAFERTOP_EMULATOR_ARGS "")
if(WAFERTOP_EMULATOR)
  list(JOIN WAFERTOP_EMULATOR "\", \"" joined)
  set(WAFERTOP_EMULATOR_ARGS "\"${joined}\"")
endif()
