# `cpack` in the build tree gives three Debian packages:
#
#   vantrel       the program, its man page and the description of valio
#                 that the man page names
#   libvalio1     the shared library (Multi-Arch: same)
#   libvalio-dev  header, static library, the libvalio.so link, CMake package,
#                 valio.pc; depends on libvalio1 of the same version
#                 (Multi-Arch: same)
#
# Each carries its machine-readable copyright file and the changelog in
# /usr/share/doc/<package>/.
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "The vantrel developers")
set(CPACK_PACKAGE_CONTACT "vantrel maintainers <maintainers@vantrel.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(vantrel_packages)
macro(vantrel_package component name)
  list(APPEND vantrel_packages ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${name})
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/${name})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
    DESTINATION ${doc} COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${doc} COMPONENT ${component} EXCLUDE_FROM_ALL)
endmacro()

vantrel_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_target(vantrel_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)

if(VANTREL_INSTALL AND TARGET vantrel)
  vantrel_package(program vantrel)
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION math)
  set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "console calculator for centring a round workpiece
vantrel asks for the workpiece diameter and an initial offset and prints
six iterations of the centring maneuver: the offset, the offset the next
repetition leaves, and the distance between them.")
endif()

if(VALIO_INSTALL)
  # libvalio1 and libvalio-dev are Multi-Arch: same, so that the packages of
  # two architectures install side by side, when their libraries lie in
  # lib/<multiarch>/.  Every other file of theirs is the same on every
  # architecture: the headers, documents and examples are copied from the
  # source tree unchanged (the headers leave each size to the compiler that
  # includes them), the copyright as it is and the changelog compressed
  # without a name or time.
  set(valio_multiarch FALSE)
  if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
    set(valio_multiarch TRUE)
  endif()
  if(TARGET valio_shared)
    vantrel_package(lib libvalio${PROJECT_VERSION_MAJOR})
    set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
    if(valio_multiarch)
      list(APPEND CPACK_VANTREL_MULTIARCH_SAME libvalio${PROJECT_VERSION_MAJOR})
    endif()
    set(CPACK_COMPONENT_LIB_DESCRIPTION "console value routines (shared library)
valio prompts for and prints values of ten types selected by a
printf-style conversion spec, with the least decimals that represent a
floating value, engineering notation and comma grouping.
.
This package holds the shared library.")
    # What a public shared library's package declares: the shlibs and
    # symbols files that dpkg-shlibdeps reads for packages built against it,
    # and the ldconfig trigger (a trigger, not a maintainer script).
    set(VALIO_PACKAGE libvalio${PROJECT_VERSION_MAJOR})
    set(control ${PROJECT_BINARY_DIR}/packaging/lib)
    foreach(file shlibs symbols triggers)
      configure_file(${PROJECT_SOURCE_DIR}/packaging/lib.${file}.in ${control}/${file} @ONLY)
      list(APPEND CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${control}/${file})
    endforeach()
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  endif()
  vantrel_package(dev libvalio-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  if(valio_multiarch)
    list(APPEND CPACK_VANTREL_MULTIARCH_SAME libvalio-dev)
  endif()
  if(TARGET valio_shared)
    set(CPACK_COMPONENT_DEV_DEPENDS lib)
  endif()
  set(CPACK_COMPONENT_DEV_DESCRIPTION "console value routines (development files)
valio prompts for and prints values of ten types selected by a
printf-style conversion spec, with the least decimals that represent a
floating value, engineering notation and comma grouping.
.
This package holds the header, the static library and the files that
find_package(valio CONFIG) and pkg-config valio read.  Callable from C
and C++.")
endif()
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/drop_ldconfig_scripts.cmake
  ${PROJECT_SOURCE_DIR}/packaging/multiarch_field.cmake)
set(CPACK_COMPONENTS_ALL ${vantrel_packages})
include(CPack)
