# What `cmake --install` puts where, and the Debian package built from it
# (`cpack -G DEB`, or `cpack --preset deb`).
include(GNUInstallDirs)

install(TARGETS wafertop wafertop-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(NOT WIN32)
  configure_file(${CMAKE_SOURCE_DIR}/doc/wafertop.1.in ${CMAKE_BINARY_DIR}/doc/wafertop.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/doc/wafertop.1 ${CMAKE_SOURCE_DIR}/doc/wafertop-replay.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # bash-completion loads a command's completion from a file of its name.
  foreach(command wafertop wafertop-replay)
    install(FILES ${CMAKE_SOURCE_DIR}/completion/wafertop.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${command})
  endforeach()
endif()

set(CPACK_PACKAGE_NAME wafertop)
set(CPACK_PACKAGE_VENDOR "wafertop developers")
set(CPACK_PACKAGE_CONTACT "wafertop developers <maintainers@wafertop.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "shows what the x86-64 processor is, beside its vendor's logo")
set(CPACK_PACKAGE_DESCRIPTION
    "wafertop identifies the x86-64 processor through CPUID and prints its name,\n\
microarchitecture, frequency, cores, caches, vector units and a peak-performance\n\
estimate beside an ASCII-art logo of the vendor. wafertop-replay runs the same\n\
report on a recorded CPUID dump.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A static build needs nothing; otherwise dpkg-shlibdeps works out the libraries.
if(NOT WAFERTOP_STATIC)
  find_program(WAFERTOP_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(WAFERTOP_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
  endif()
endif()
include(CPack)
