# valio's names and versions as a linker and a loader see them.
set(linkage_dir ${CMAKE_CURRENT_LIST_DIR})

# Each program runs on the inputs of its folder (NAME.in gives NAME.expected),
# linked with the static library and, where there is one, the shared one.
function(linkage_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "INCLUDE" "")
  set(libraries valio)
  if(TARGET valio_shared)
    list(APPEND libraries valio_shared)
  endif()
  foreach(library IN LISTS libraries)
    set(target linkage_${name}_${library})
    add_executable(${target} ${linkage_dir}/${name}.c)
    if(arg_INCLUDE)
      # The header alone, without the library's source folders.
      target_include_directories(${target} BEFORE PRIVATE ${arg_INCLUDE})
    endif()
    target_link_libraries(${target} PRIVATE ${library} vantrel_warnings)
    add_test(NAME linkage_${name}_${library}
      COMMAND ${PROJECT_SOURCE_DIR}/tests/examples/prompt_values_test.sh ${linkage_dir}/${name}
        ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>)
  endforeach()
endfunction()

linkage_program(own_prec)
linkage_program(own_short_names)
linkage_program(header_1_0_user INCLUDE ${PROJECT_SOURCE_DIR}/tests/valio/header_1_0)

find_program(OBJDUMP_PROGRAM NAMES ${CMAKE_OBJDUMP} objdump)
if(TARGET valio_shared AND OBJDUMP_PROGRAM)
  add_test(NAME linkage_symbol_versions
    COMMAND ${linkage_dir}/symbol_versions.sh ${OBJDUMP_PROGRAM} $<TARGET_FILE:valio_shared>
      ${linkage_dir}/symbol_versions.expected)
endif()

# A program built with 1.0: its header, and linked with a library of 1.0's
# names without versions (a stub of the same soname); it runs on the shared
# library of today, found through LD_LIBRARY_PATH.
if(TARGET valio_shared AND NOT CMAKE_CROSSCOMPILING)
  add_library(linkage_valio_1_0_stub SHARED ${linkage_dir}/stub_1_0.c)
  set_target_properties(linkage_valio_1_0_stub PROPERTIES
    OUTPUT_NAME valio SOVERSION 1 LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/valio_1_0_stub)
  add_executable(linkage_built_with_1_0 ${linkage_dir}/header_1_0_user.c)
  target_include_directories(linkage_built_with_1_0 PRIVATE ${PROJECT_SOURCE_DIR}/tests/valio/header_1_0)
  target_link_libraries(linkage_built_with_1_0 PRIVATE linkage_valio_1_0_stub)
  set_target_properties(linkage_built_with_1_0 PROPERTIES SKIP_BUILD_RPATH ON)
  add_test(NAME linkage_built_with_1_0_runs_on_today
    COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=$<TARGET_FILE_DIR:valio_shared>
      ${PROJECT_SOURCE_DIR}/tests/examples/prompt_values_test.sh ${linkage_dir}/header_1_0_user
      $<TARGET_FILE:linkage_built_with_1_0>)
endif()
