# What `cmake --install` puts where, and the Debian package built from it
# (`cpack -G DEB`, or `cpack --preset deb`).
include(GNUInstallDirs)

install(TARGETS wafertop wafertop-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_PACKAGE_CONTACT "wafertop developers <maintainers@wafertop.invalid>")

if(NOT WIN32)
  # Manual pages and the changelog are installed compressed, as Debian keeps them.
  find_program(WAFERTOP_GZIP gzip REQUIRED)
  set(WAFERTOP_GZIPPED_DIR ${CMAKE_BINARY_DIR}/gzipped)
  set(WAFERTOP_GZIPPED)
  # wafertop_gzip(SOURCE NAME): SOURCE compressed into gzipped/NAME.gz, with no
  # name or time stamp inside, so the same sources give the same bytes.
  function(wafertop_gzip source name)
    set(plain ${WAFERTOP_GZIPPED_DIR}/${name})
    add_custom_command(OUTPUT ${plain}.gz
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
                       COMMAND ${WAFERTOP_GZIP} -9nf ${plain}
                       DEPENDS ${source} VERBATIM)
    set(WAFERTOP_GZIPPED ${WAFERTOP_GZIPPED} ${plain}.gz PARENT_SCOPE)
  endfunction()

  configure_file(${CMAKE_SOURCE_DIR}/doc/wafertop.1.in ${CMAKE_BINARY_DIR}/doc/wafertop.1 @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/doc/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
  wafertop_gzip(${CMAKE_BINARY_DIR}/doc/wafertop.1 wafertop.1)
  wafertop_gzip(${CMAKE_SOURCE_DIR}/doc/wafertop-replay.1 wafertop-replay.1)
  wafertop_gzip(${CMAKE_BINARY_DIR}/doc/changelog changelog)
  add_custom_target(wafertop_gzipped ALL DEPENDS ${WAFERTOP_GZIPPED})

  install(FILES ${WAFERTOP_GZIPPED_DIR}/wafertop.1.gz ${WAFERTOP_GZIPPED_DIR}/wafertop-replay.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${WAFERTOP_GZIPPED_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/doc/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(WAFERTOP_STATIC)
    install(FILES ${CMAKE_SOURCE_DIR}/doc/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME wafertop)
  endif()
  # bash-completion loads a command's completion from a file of its name.
  foreach(command wafertop wafertop-replay)
    install(FILES ${CMAKE_SOURCE_DIR}/completion/wafertop.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${command})
  endforeach()
endif()

set(CPACK_PACKAGE_NAME wafertop)
set(CPACK_PACKAGE_VENDOR "wafertop developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "shows what the processor is (x86-64, AArch64), beside its vendor's logo")
set(CPACK_PACKAGE_DESCRIPTION
    "wafertop identifies the processor (x86-64 through CPUID, 64-bit ARM\n\
through its ID registers and the kernel's files) and prints its name,\n\
microarchitecture, frequency, cores, caches, vector units and a\n\
peak-performance estimate beside an ASCII-art logo of the vendor.\n\
wafertop-replay runs the same report on a recorded dump.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Debian's name of the instruction set the build is for (not that of the
# machine building it: the aarch64 preset cross-builds an arm64 package).
if(WAFERTOP_ARCH STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
elseif(WAFERTOP_ARCH STREQUAL "riscv64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE riscv64)
else()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()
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
