# libvalio.a is complete by itself: a C++ program links it with the maths
# library alone, statically, and prints on the target what it prints on the
# build's own machine (no carriage return added on Windows either).
add_executable(archive_consumer ${CMAKE_CURRENT_SOURCE_DIR}/install/consumer.cpp)
add_dependencies(archive_consumer valio)
target_include_directories(archive_consumer PRIVATE ${PROJECT_SOURCE_DIR}/src/valio)
target_link_libraries(archive_consumer PRIVATE $<TARGET_FILE:valio> m)
target_link_options(archive_consumer PRIVATE -static)

string(JOIN "|" consumer_command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:archive_consumer>)
add_test(NAME archive_consumer
  COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${consumer_command}"
    -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/install/consumer_cpp.expected
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cross/exact_output.cmake)
