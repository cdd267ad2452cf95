# What `cmake --install` puts where, and the .deb packages built from it.
#
#   component program: bin/vantrel, share/man/man1/vantrel.1
#   component dev:     lib/libvalio.a, include/valio.h (C and C++), valio.hpp
#                      and valio_code.hpp (C++ only), the CMake package
#                      (find_package(valio CONFIG) -> valio::valio),
#                      lib/pkgconfig/valio.pc, share/doc/valio/
include(CMakePackageConfigHelpers)

set(VALIO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/valio)
set(VALIO_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(VALIO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/valio)

install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/vantrel.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

install(TARGETS valio EXPORT valioTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/valio/valio.h ${PROJECT_SOURCE_DIR}/src/valio/valio.hpp
  ${PROJECT_SOURCE_DIR}/src/valio/valio_code.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(EXPORT valioTargets NAMESPACE valio:: FILE valioTargets.cmake
  DESTINATION ${VALIO_CMAKE_DIR} COMPONENT dev)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/valioConfig.cmake.in
  ${PROJECT_BINARY_DIR}/valioConfig.cmake
  INSTALL_DESTINATION ${VALIO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/valioConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/valioConfig.cmake
  ${PROJECT_BINARY_DIR}/valioConfigVersion.cmake
  DESTINATION ${VALIO_CMAKE_DIR} COMPONENT dev)

# valio.pc finds its prefix from where it lies, so an installed tree can be
# moved (or unpacked from a package) and still be found.
file(RELATIVE_PATH VALIO_PC_TO_PREFIX /${VALIO_PC_DIR} /)
string(REGEX REPLACE "/$" "" VALIO_PC_TO_PREFIX "${VALIO_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/valio.pc.in ${PROJECT_BINARY_DIR}/valio.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/valio.pc DESTINATION ${VALIO_PC_DIR} COMPONENT dev)

install(FILES ${PROJECT_SOURCE_DIR}/docs/valio.md ${PROJECT_SOURCE_DIR}/examples/prompt_values.c
  ${PROJECT_SOURCE_DIR}/examples/typed_values.c ${PROJECT_SOURCE_DIR}/examples/typed_values.cpp
  DESTINATION ${VALIO_DOC_DIR} COMPONENT dev)

# Packages: `cpack` in the build tree gives vantrel_<version>_<arch>.deb
# and libvalio-dev_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "vantrel")
set(CPACK_PACKAGE_CONTACT "vantrel maintainers <vantrel@localhost>")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL program dev)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME vantrel)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "console calculator for centring a round workpiece
vantrel asks for the workpiece diameter and an initial offset and prints
six iterations of the centring maneuver: the offset, the offset the next
repetition leaves, and the distance between them.")
# A static vantrel needs nothing at run time; a dynamic one its shared libraries.
if(NOT VANTREL_STATIC)
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvalio-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libc6-dev | libc-dev, libstdc++-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "console value routines (static library and header)
valio prompts for and prints values of ten types selected by a
printf-style conversion spec, with the least decimals that represent a
floating value, engineering notation and comma grouping.  Callable from C
and C++; found by find_package(valio CONFIG) or pkg-config valio.")
include(CPack)
