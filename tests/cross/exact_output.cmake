# Runs COMMAND ("|" between its words) with no input; it must exit with 0 and
# print exactly the bytes of the file EXPECTED.
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} INPUT_FILE /dev/null
  OUTPUT_VARIABLE out RESULT_VARIABLE status)
file(READ "${EXPECTED}" expected)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "printed:\n[${out}]\nexpected:\n[${expected}]")
endif()
