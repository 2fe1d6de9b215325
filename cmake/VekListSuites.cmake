# Run as a script after a test program is linked: asks the program for its
# tests and writes one CTest entry per GoogleTest suite (all of a suite's
# cases in one process), named PROGRAM.SUITE.
#   -D PROGRAM=<path> -D NAME=<program name> -D OUTPUT=<file> -D WORKING_DIRECTORY=<dir>
execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends its name with a dot;
  # typed and value-parameterised suites add a comment after it.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(entries "")
foreach(suite IN LISTS suites)
  string(APPEND entries
    "add_test([=[${NAME}.${suite}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${suite}.*]=])\n"
    "set_tests_properties([=[${NAME}.${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=] TIMEOUT 600)\n")
endforeach()
file(WRITE "${OUTPUT}" "${entries}")
