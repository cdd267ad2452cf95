# The process tests of a cross build are host programs: they start the
# target's vantrel through the target's emulator and see exactly the bytes and
# the exit status that a pipe on the target would carry.  They are built by a
# host compiler in a project of their own (host/), and CTest runs them with
# the target's tests.
include(ExternalProject)

set(cross_process_tests ${process_tests})
list(REMOVE_ITEM cross_process_tests ${host_only_tests})
# A list cannot pass through the external project's command line as it is.
string(JOIN "|" emulator_words ${CMAKE_CROSSCOMPILING_EMULATOR})
string(JOIN "|" test_names ${cross_process_tests})
set(host_tests_dir ${CMAKE_CURRENT_BINARY_DIR}/host)

ExternalProject_Add(host_process_tests
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/cross/host
  BINARY_DIR ${host_tests_dir}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DVANTREL_PROGRAM=$<TARGET_FILE:vantrel>
    -DVANTREL_EMULATOR=${emulator_words}
    -DVANTREL_PROCESS_TESTS=${test_names}
    -DVANTREL_TARGET_WINDOWS=${WIN32}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS vantrel)

# CTest takes the host project's tests too, once it has been built.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/host_process_tests.cmake
  "if(EXISTS \"${host_tests_dir}/CTestTestfile.cmake\")\n"
  "  include(\"${host_tests_dir}/CTestTestfile.cmake\")\n"
  "endif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/host_process_tests.cmake)
