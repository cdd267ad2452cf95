# What `cmake --install` puts where, by component:
#
#   program  bin/vantrel, share/man/man1/vantrel.1.gz, and
#            share/doc/vantrel/valio.md, which the man page names
#   lib      LIBDIR/libvalio.so.1 and libvalio.so.1.<minor>.<patch>
#   dev      include/valio.h (C and C++), valio.hpp and valio_code.hpp (C++
#            only), LIBDIR/libvalio.so, libvalio.a,
#            the CMake package LIBDIR/cmake/valio (find_package(valio CONFIG)
#            -> valio::valio), LIBDIR/pkgconfig/valio.pc, share/doc/valio/
#
# LIBDIR is lib/<multiarch> on Debian.  Files that only the Debian packages
# carry (copyright and changelog for each) are EXCLUDE_FROM_ALL: CPack's
# component installs take them, a plain install does not.
include(CMakePackageConfigHelpers)

set(VALIO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/valio)
set(VALIO_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(VALIO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/valio)

# Manual pages and changelogs are installed compressed, as Debian has them;
# -n keeps the name and time out, so the same text gives the same bytes.
find_program(VANTREL_GZIP gzip)
mark_as_advanced(VANTREL_GZIP)
function(vantrel_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${VANTREL_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

if(VANTREL_INSTALL AND TARGET vantrel)
  install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  # The man page sends its reader to the routines' description; the program's
  # own package holds it, so that it is there without libvalio-dev.
  install(FILES ${PROJECT_SOURCE_DIR}/docs/valio.md
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantrel COMPONENT program)
  if(VANTREL_GZIP)
    vantrel_gzip(${PROJECT_SOURCE_DIR}/vantrel.1 ${PROJECT_BINARY_DIR}/vantrel.1.gz)
    add_custom_target(vantrel_man_page ALL DEPENDS ${PROJECT_BINARY_DIR}/vantrel.1.gz)
    install(FILES ${PROJECT_BINARY_DIR}/vantrel.1.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
  else()
    install(FILES ${PROJECT_SOURCE_DIR}/vantrel.1
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
  endif()
endif()

if(VALIO_INSTALL)
  set(valio_targets valio)
  if(TARGET valio_shared)
    list(APPEND valio_targets valio_shared)
  endif()
  install(TARGETS ${valio_targets} EXPORT valioTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lib NAMELINK_COMPONENT dev
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT lib)
  # valio.h for C and C++; valio.hpp and valio_code.hpp for C++ only.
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
  # moved (or unpacked from an archive) and still be found.  Installed into
  # /usr, as the Debian packages are, it says prefix=/usr: pkg-config knows
  # /usr/include and the system's library directories only by those names,
  # and leaves their -I and -L out.  With a shared library beside it,
  # -lvalio takes that one and libm is needed only by a static link
  # (pkg-config --static).
  file(RELATIVE_PATH VALIO_PC_TO_PREFIX /${VALIO_PC_DIR} /)
  string(REGEX REPLACE "/$" "" VALIO_PC_TO_PREFIX "${VALIO_PC_TO_PREFIX}")
  if(TARGET valio_shared)
    set(VALIO_PC_LIBS "-lvalio")
    set(VALIO_PC_LIBS_PRIVATE "-lm")
  else()
    set(VALIO_PC_LIBS "-lvalio -lm")
    set(VALIO_PC_LIBS_PRIVATE "")
  endif()
  set(VALIO_PC_PREFIX "\${pcfiledir}/${VALIO_PC_TO_PREFIX}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/valio.pc.in ${PROJECT_BINARY_DIR}/valio.pc @ONLY)
  set(VALIO_PC_PREFIX /usr)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/valio.pc.in ${PROJECT_BINARY_DIR}/valio-usr/valio.pc @ONLY)
  install(CODE "
    if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr/*$\")
      set(valio_pc \"${PROJECT_BINARY_DIR}/valio-usr/valio.pc\")
    else()
      set(valio_pc \"${PROJECT_BINARY_DIR}/valio.pc\")
    endif()
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${VALIO_PC_DIR}\" TYPE FILE FILES \"\${valio_pc}\")"
    COMPONENT dev)

  install(FILES ${PROJECT_SOURCE_DIR}/docs/valio.md ${PROJECT_SOURCE_DIR}/examples/prompt_values.c
    ${PROJECT_SOURCE_DIR}/examples/typed_values.c ${PROJECT_SOURCE_DIR}/examples/typed_values.cpp
    DESTINATION ${VALIO_DOC_DIR} COMPONENT dev)
endif()
